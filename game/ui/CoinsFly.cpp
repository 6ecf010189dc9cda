/*
 * Sends each gathered coin through a chain of tweens in which the end of one step starts the next:
 * a random wait, a burst to a random point, a rest, a hop to the end point, then hiding. Awake has
 * to fill the list first, or a flight has nothing to move. The coins run independently of each
 * other, and the caller's callback hangs on a timer of its own, not on the coins.
 */
#include "game/ui/CoinsFly.h"

#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/IRandom.h"
#include "game/anim/TweenControl.h"

namespace game {

using engine::GameObject;
using engine::Ref;
using engine::Vec2;
using engine::Vec3;

void CoinsFly::Awake() {
    // A creation step of its own: the coins are gathered, and a second copy in a scene stays.
    lstCoin.clear();
    for (int i = 0; i < transform()->childCount(); ++i) {
        GameObject* child = transform()->GetChild(i)->gameObject();
        if (child->tag() != kTagCoin) continue;
        child->SetActive(false);
        lstCoin.emplace_back(child);
    }
}

void CoinsFly::AnimCoin(Vec2 beginPos, Vec2 endPos, Callback callback) {
    TweenControl* tc = TweenControl::GetInstance();
    engine::IRandom& random = *engine().services().random;
    // The steps below run later, so they carry Refs and check them again each time instead of
    // keeping raw pointers.
    const Ref<CoinsFly> self(this);
    for (const Ref<GameObject>& ref : lstCoin) {
        GameObject* coin = ref.get();
        if (!coin) continue;
        // Placed and shown before the wait, so the coins lie in a pile at the start until each one
        // leaves.
        coin->transform()->position({beginPos.x, beginPos.y, 0});
        coin->SetActive(true);
        const float delay = random.RangeFloat(0, kMaxStartDelay);
        tc->DelayCall(transform(), delay, [self, ref, beginPos, endPos] {
            CoinsFly* s = self.get();
            GameObject* c = ref.get();
            if (!s || !c) return;
            // A point inside the unit circle, evenly spread over its area.
            engine::IRandom& rnd = *s->engine().services().random;
            const float angle = rnd.RangeFloat(0, 2 * std::numbers::pi_v<float>);
            // The root makes up for the larger area of the outer rings: a draw of 0.25 gives half
            // the radius, so a quarter of the points fall in the inner half, which has a quarter
            // of the area.
            const float r = std::sqrt(rnd.Value01()) * s->radiusRandom;
            const Vec3 burst{beginPos.x + r * std::cos(angle), beginPos.y + r * std::sin(angle), 0};
            TweenControl::GetInstance()->Move(
                c->transform(), burst, kBurstTime,
                [self, ref, endPos] {
                    CoinsFly* s = self.get();
                    if (!s) return;
                    TweenControl::GetInstance()->DelayCall(
                        s->transform(), kRestTime, [ref, endPos] {
                            GameObject* c = ref.get();
                            if (!c) return;
                            TweenControl::GetInstance()->Jump(
                                c->transform(), {endPos.x, endPos.y, 0}, kHopPower, 1, kHopTime,
                                false,
                                [ref] {
                                    if (GameObject* c = ref.get()) c->SetActive(false);
                                },
                                EaseType::Linear);
                        });
                },
                EaseType::Linear);
        });
    }
    // Outside the loop: one call for the whole flight, even when the list is empty.
    tc->DelayCall(transform(), kCallbackDelay, [callback] {
        if (callback) callback();
    });
}

}  // namespace game
