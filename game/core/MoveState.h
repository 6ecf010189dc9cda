// The record of one move, kept for undo: the birds that flew, the perch each
// left and the perch each reached, in flight order (the source's top bird
// first). A move that completed its target also keeps the birds that sat on
// the target before it, top first, with their perches and the pool node they
// flew off to.
#pragma once

#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace game {

class Bird;

struct MoveState {
    std::vector<Bird*> lstBird;
    std::vector<engine::Transform*> from;
    std::vector<engine::Transform*> to;
    bool isFinish = false;
    std::vector<Bird*> lstBirdFinish;
    std::vector<engine::Transform*> fromFinish;
    std::vector<engine::Transform*> toFinish;
};

}  // namespace game
