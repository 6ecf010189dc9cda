#include "game/ui/RandomReward.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/anim/TweenControl.h"
#include "game/core/GameManager.h"

namespace game {

void RandomReward::Awake() {
    // On the label's own object it takes that label; the scene may hand it one instead.
    if (auto* own = gameObject()->GetComponent<engine::Text>()) txt = own;
    // The reward button may read the label before its first step.
    if (txt) txt->text(std::to_string(Singleton<GameManager>::Instance()->coinReward()));
}

void RandomReward::Update() {
    if (!play) return;
    time += engine().time().deltaTime;
    if (time <= delayTime) return;
    ++count;
    time = 0;
    if (!txt) return;
    txt->text(std::to_string(Multiple(count) * Singleton<GameManager>::Instance()->coinReward()));
    TweenControl* tc = TweenControl::GetInstance();
    engine::Transform* label = txt->transform();
    tc->KillTween(label, true);
    label->localScale({1, 1, 1});
    tc->PunchScale(label, {kPopScale, kPopScale, 0}, kPopTime, 1, 0.5f, 0);
}

}  // namespace game
