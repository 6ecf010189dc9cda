// The board the bird tests play on, and what a bird's skeleton plays now.
#pragma once

#include <string>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "game/GameFixture.h"
#include "game/anim/SkeletonAnimator.h"
#include "game/core/Bird.h"

namespace perch_test {

inline constexpr int kBirdTestLevel = 6;
// Six branches: 0 and 2 in the left column, 1 and 3 in the right (all full),
// 4 (left) and 5 (right) empty.
inline const std::string kBirdTestLevelText =
    LevelJson(6, {1, 1, 1, 0, 2, 2, 2, 3, 3, 3, 3, 0, 1, 2, 0, 0});

// The name of the animation on the bird's track 0, or "" when none plays.
inline std::string Playing(const game::Bird& b) {
    const engine::TrackEntry* e = b.anim->thisSkeletonControl()->animationState()->GetCurrent(0);
    return e ? e->animationName() : "";
}

}  // namespace perch_test
