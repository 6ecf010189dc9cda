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
    ActiveFog(false);
    _type = type;
    if (fx_finish) fx_finish->SetActive(false);
    gameObject()->SetActive(false);
    transform()->localScale({1, 1, 1});
    const float delay = engine().services().random->RangeFloat(0.0f, 1.0f);
    Ref<Bird> self(this);
    TweenControl::GetInstance()->DelayCall(transform(), delay, [self, callback] {
        Bird* b = self.get();
        if (!b) return;
        b->gameObject()->SetActive(true);
        b->Move(true, b->posBegin(), [callback] {
            if (callback) callback();
        });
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

void Bird::SetHighLight(bool isHighLight) {
    if (SkeletonAnimator* a = anim.get())
        a->SetAnimation(isHighLight ? animIdle + kHighlightSuffix : animIdle, true, nullptr,
                        nullptr);
}

void Bird::Move(bool isLocal, Vec2 begin, Callback callback) {
    engine::Transform* r = rect.get();
    float time = kLocalFlightTime;
    if (isLocal) {
        r->localPosition({begin.x, begin.y, 0});
    } else {
        r->position({begin.x, begin.y, 0});
        const Vec3 local = r->localPosition();
        time = std::sqrt(local.x * local.x + local.y * local.y) / kFlightSpeed;
    }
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
        [self, time, callback] {
            Bird* b = self.get();
            if (!b) return;
            TweenControl::GetInstance()->DelayCall(b->transform(), kTakeOffPause,
                                                   [self, time, callback] {
                                                       if (Bird* bb = self.get())
                                                           bb->Fly(time, callback);
                                                   });
        },
        nullptr, true);
}

void Bird::Fly(float time, Callback callback) {
    anim->SetAnimation(skinName(), ANIM_FLY2, true, nullptr, nullptr, false);
    Ref<Bird> self(this);
    TweenControl::GetInstance()->MoveRect(
        rect.get(), Vec3{0, 0, 0}, time,
        [self, callback] {
            if (Bird* b = self.get()) b->Land(callback);
        },
        EaseType::Linear, 0);
}

void Bird::Land(Callback callback) {
    anim->SetAnimation(ANIM_LANDING, false, nullptr, nullptr);
    transform()->localScale({1, 1, 1});
    const float stand = Singleton<GameManager>::Instance()->distanceBirdStand;
    Ref<Bird> self(this);
    TweenControl::GetInstance()->MoveRectNew(
        rect.get(), Vec2{0, -stand}, kLandingTime,
        [self, callback] {
            Bird* b = self.get();
            if (!b) return;
            b->anim->SetAnimation(b->skinName(), b->animIdle, true, nullptr, nullptr, false);
            Singleton<SoundController>::Instance()->PlaySoundLoop(kSoundWings, false);
            if (callback) callback();
        },
        EaseType::Linear, 0);
}

}  // namespace game
