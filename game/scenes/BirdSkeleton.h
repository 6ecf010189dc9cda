// The plain bird skeleton: one body bone wearing a whole-bird picture per
// type, with the seven animations the bird plays and their timing (idle1 2 s,
// idle2 2.4 s, their highlight hops 0.6 s, the take-off fly1 0.25 s, the wing
// beat fly2 0.3 s, landing 0.3 s). The art's jointed bird can take its place
// through GameSceneOptions::birdSkeleton.
#pragma once

#include <memory>

#include "engine/skeleton/SkeletonData.h"

namespace game {

std::shared_ptr<const engine::SkeletonData> PlainBirdSkeleton();

}  // namespace game
