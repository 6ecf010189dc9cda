#include "game/core/Bird.h"

#include <cmath>

#include "engine/core/CloneMap.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "game/anim/SkeletonAnimator.h"
#include "game/anim/TweenControl.h"
#include "game/core/GameManager.h"
#include "game/services/SoundController.h"

namespace game {

using engine::GameObject;
using engine::Ref;
using engine::Vec2;
using engine::Vec3;

void Bird::Awake() {
    anim = gameObject()->GetComponent<SkeletonAnimator>();
    rect = transform();
    if (GameObject* f = fog.get()) {
        const Vec3 p = f->transform()->localPosition();
        posFogBegin = {p.x, p.y};
        f->SetActive(false);
    }
    animIdle = engine().services().random->RangeInt(0, 2) == 1 ? ANIM_IDLE2 : ANIM_IDLE1;
}

void Bird::OnCloned(const engine::CloneMap& map) {
    fx_finish = map.Map(fx_finish);
    fog = map.Map(fog);
    rect = map.Map(rect);
    anim = map.Map(anim);
}

void Bird::SetType(int type, Callback callback) {
    // Whatever the bird was doing belonged to the level that is being left.
    Interrupt();
    highlight_ = false;
    ActiveFog(false);
    _type = type;
    if (fx_finish) fx_finish->SetActive(false);
    gameObject()->SetActive(false);
    transform()->localScale({1, 1, 1});
    const float delay = engine().services().random->RangeFloat(0.0f, 1.0f);
    // Waiting to enter counts as the start of the entry flight: a Move before the delay
    // ends replaces it, and the entry's callback runs then.
    inFlight_ = true;
    landed_ = [callback] {
        if (callback) callback();
    };
    const int flight = flight_;
    Ref<Bird> self(this);
    TweenControl::GetInstance()->DelayCall(transform(), delay, [self, flight] {
        Bird* b = self.get();
        if (!b || b->flight_ != flight) return;
        b->TakeOff(true, b->posBegin(), flight);
    });
}

void Bird::ActiveFog(bool value) {
    GameObject* f = fog.get();
    if (!f) return;
    if (Singleton<GameManager>::Instance()->modePlay != ModePlay::Fog) {
        f->SetActive(false);
        return;
    }
    f->SetActive(value);
    f->transform()->localPosition({posFogBegin.x, posFogBegin.y, 0});
}

Vec2 Bird::posBegin() const {
    const Vec3 p = transform()->localPosition();
    return {p.x + posInit.x, p.y + posInit.y};
}

std::string Bird::IdleName() const {
    return highlight_ ? animIdle + kHighlightSuffix : animIdle;
}

void Bird::SetHighLight(bool isHighLight) {
    highlight_ = isHighLight;
    // In flight the take-off, flight and landing animations keep playing (the take-off's
    // end starts the flight); the landing shows the highlight.
    if (inFlight_) return;
    if (SkeletonAnimator* a = anim.get()) a->SetAnimation(IdleName(), true, nullptr, nullptr);
}

Bird::Callback Bird::Interrupt() {
    ++flight_;
    inFlight_ = false;
    if (TweenControl* tc = TweenControl::GetInstance()) {
        tc->KillTween(transform(), false);
        tc->KillTweener(transform(), false);
    }
    Callback previous = std::move(landed_);
    landed_ = nullptr;
    return previous;
}

void Bird::EndFlight() {
    if (!inFlight_) return;
    Interrupt();
    transform()->localScale({1, 1, 1});
    transform()->localEulerAngles({0, 0, 0});
    if (SkeletonAnimator* a = anim.get())
        a->SetAnimation(skinName(), IdleName(), true, nullptr, nullptr, false);
}

void Bird::Move(bool isLocal, Vec2 begin, Callback callback) {
    Callback previous = Interrupt();
    landed_ = std::move(callback);
    TakeOff(isLocal, begin, flight_);
    // The replaced flight is over: whoever waited for its landing hears of it now.
    if (previous) previous();
}

void Bird::TakeOff(bool isLocal, Vec2 begin, int flight) {
    inFlight_ = true;
    // A bird still waiting to enter is shown as soon as it flies.
    gameObject()->SetActive(true);
    engine::Transform* r = rect.get();
    float time = kLocalFlightTime;
    if (isLocal) {
        r->localPosition({begin.x, begin.y, 0});
    } else {
        r->position({begin.x, begin.y, 0});
        const Vec3 local = r->localPosition();
        time = std::sqrt(local.x * local.x + local.y * local.y) / kFlightSpeed;
    }
    // Upright in the new perch's frame: a bird picked up from a wobbling branch keeps no
    // lean of it.
    r->localEulerAngles({0, 0, 0});
    // Face the way the bird flies, also on a mirrored branch.
    engine::Transform* parent = r->parent();
    engine::Transform* branch = parent ? parent->parent() : nullptr;
    const float s = branch ? branch->localScale().x : 1.0f;
    const bool flyingLeft = parent && r->position().x > parent->position().x;
    r->localScale({flyingLeft ? -s : s, 1, 0});

    Singleton<SoundController>::Instance()->PlaySoundLoop(kSoundWings, true);
    Ref<Bird> self(this);
    anim->SetAnimation(
        skinName(), ANIM_FLY1, false,
        [self, time, flight] {
            Bird* b = self.get();
            if (!b || b->flight_ != flight) return;
            TweenControl::GetInstance()->DelayCall(b->transform(), kTakeOffPause,
                                                   [self, time, flight] {
                                                       Bird* bb = self.get();
                                                       if (bb && bb->flight_ == flight)
                                                           bb->Fly(flight, time);
                                                   });
        },
        nullptr, true);
}

void Bird::Fly(int flight, float time) {
    anim->SetAnimation(skinName(), ANIM_FLY2, true, nullptr, nullptr, false);
    Ref<Bird> self(this);
    TweenControl::GetInstance()->MoveRect(
        rect.get(), Vec3{0, 0, 0}, time,
        [self, flight] {
            Bird* b = self.get();
            if (b && b->flight_ == flight) b->Land(flight);
        },
        EaseType::Linear, 0);
}

void Bird::Land(int flight) {
    anim->SetAnimation(ANIM_LANDING, false, nullptr, nullptr);
    transform()->localScale({1, 1, 1});
    transform()->localEulerAngles({0, 0, 0});
    const float stand = Singleton<GameManager>::Instance()->distanceBirdStand;
    Ref<Bird> self(this);
    TweenControl::GetInstance()->MoveRectNew(
        rect.get(), Vec2{0, -stand}, kLandingTime,
        [self, flight] {
            Bird* b = self.get();
            if (b && b->flight_ == flight) b->Settle();
        },
        EaseType::Linear, 0);
}

void Bird::Settle() {
    inFlight_ = false;
    anim->SetAnimation(skinName(), IdleName(), true, nullptr, nullptr, false);
    Singleton<SoundController>::Instance()->PlaySoundLoop(kSoundWings, false);
    Callback landed = std::move(landed_);
    landed_ = nullptr;
    if (landed) landed();
}

}  // namespace game
