// The template every bird of the pool is cloned from: a 150 x 150 UI element
// standing on its feet (pivot at the bottom centre), drawn by its skeleton,
// with the fog overlay and the completion sparkle as children.
#pragma once

#include <memory>

namespace engine {
class Engine;
class SkeletonData;
class Transform;
}  // namespace engine

namespace game {

class Bird;

Bird* BuildBirdTemplate(engine::Engine& engine, engine::Transform* parent,
                        std::shared_ptr<const engine::SkeletonData> skeleton);

}  // namespace game
