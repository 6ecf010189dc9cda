// Screens wider than the design screen (tablets) show more at the sides, and
// the board's branches would end in mid-air there. Each branch in play gets
// the root end of its own sprite once more, mirrored at its root so that the
// bark meets itself at the same thickness, reaching `length` units on past
// the root: out to the edge of the widest screen the game fits. On phones
// the extension lies off the screen.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
}

namespace game {

class Stack;

class BranchRoots final : public engine::ComponentOf<BranchRoots> {
public:
    const char* typeName() const override { return "BranchRoots"; }

    // After the frame's layouts: follows each branch's place, style and shown state.
    void LateUpdate() override;

    float length = 180;  // UI units past the root
    // One extension image (a child of this node) per branch, in the same order.
    std::vector<engine::Ref<Stack>> stacks;
    std::vector<engine::Ref<engine::Image>> roots;
};

}  // namespace game
