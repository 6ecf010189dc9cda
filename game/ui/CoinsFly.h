// The coins of a payout: the coin images under this node burst out around a
// start point, rest, hop onto the balance label and hide. They are made once
// in the scene and reused by every flight; a second flight started while one
// runs places every coin at the new start, and the first flight's tweens go
// on with the same coins.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/Singleton.h"

namespace game {

class CoinsFly final : public Singleton<CoinsFly> {
public:
    using Callback = std::function<void()>;

    static constexpr const char* kTagCoin = "coin";
    static constexpr float kMaxStartDelay = 0.5f;
    static constexpr float kBurstTime = 0.3f;
    static constexpr float kRestTime = 0.5f;
    static constexpr float kHopTime = 0.5f;
    static constexpr float kHopPower = -3;  // world units: the hop dips downward
    // The last coin lands at most 0.5 + 0.3 + 0.5 + 0.5 seconds after the call.
    static constexpr float kCallbackDelay = 1.8f;

    void Awake() override;
    // World positions on the board plane; `callback` (may be empty) runs
    // kCallbackDelay seconds after the call, whatever became of the coins.
    void AnimCoin(engine::Vec2 beginPos, engine::Vec2 endPos, Callback callback);

    // Every child tagged "coin", in child order; hidden on creation.
    std::vector<engine::Ref<engine::GameObject>> lstCoin;
    float radiusRandom = 1;  // world units
};

}  // namespace game
