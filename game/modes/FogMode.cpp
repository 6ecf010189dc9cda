/*
 * Spends the remove-fog stock, sends the visible fog clouds off sideways and holds an input block
 * until the last one lands. A press goes through the game manager's power-up call, whose callback
 * runs RemoveFog, and that calls ShowWind for each active branch. ShowWind adds its clouds to
 * flying_ and Landed takes them out, so that shared list decides when the block may drop.
 */
#include "game/modes/FogMode.h"

#include <algorithm>
#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/anim/TweenControl.h"
#include "game/core/Bird.h"
#include "game/core/GameManager.h"
#include "game/core/Stack.h"
#include "game/modes/Tutorial.h"
#include "game/services/AdManager.h"
#include "game/ui/UIController.h"

namespace game {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;

void FogMode::Start() {
    lstFx_Wind.clear();
    if (engine::Transform* box = boxWind.get())
        for (int i = 0; i < box->childCount(); ++i) {
            // Child i becomes the effect of branch i, because ShowWind looks it up by the branch's
            // index.
            GameObject* fx = box->GetChild(i)->gameObject();
            lstFx_Wind.emplace_back(fx);
            fx->SetActive(false);
        }
}

void FogMode::UpdateRemoveFog() {
    if (txtNumRemoveFog) txtNumRemoveFog->text(std::to_string(numRemoveFog));
    const bool empty = numRemoveFog <= 0;
    if (imgAdsFog) imgAdsFog->gameObject()->SetActive(empty);
    // On the first fog level, while the guide leads it, only the guide's step makes the button
    // pressable.
    const bool pressableLevel =
        GameManager::Instance()->indexLevel() != 4 || !Singleton<Tutorial>::Instance()->Guided();
    // With no stock the button still works until the rewarded removal has been used: stock 0 and
    // unused can be pressed, stock 0 and used cannot.
    if (btnRemoveFog) btnRemoveFog->interactable(pressableLevel && (!empty || !usedRemoveFog));
}

void FogMode::OnClickRemoveFog() {
    Ref<FogMode> self(this);
    GameManager::Instance()->PressPowerUp(
        numRemoveFog, usedRemoveFog,
        [self] {
            if (FogMode* f = self.get()) f->RemoveFog();
        },
        &AdManager::removeFog);
}

void FogMode::RewardRemoveFog() {
    Singleton<Tutorial>::Instance()->TurnOffSuggest(false);
    usedRemoveFog = true;
    numRemoveFog = 1;
    UpdateRemoveFog();
}

void FogMode::RemoveFog() {
    GameManager& gm = *GameManager::Instance();
    if (gm.indexLevel() == 4) Singleton<Tutorial>::Instance()->ShowTut();
    // The stock is emptied, not lowered by one, so a single removal uses up whatever was there.
    numRemoveFog = 0;
    gm.modePlay = ModePlay::Classic;
    const std::vector<Stack*>& stacks = gm.LstStack();
    for (size_t i = 0; i < stacks.size(); ++i)
        if (stacks[i]->gameObject()->activeSelf()) ShowWind(int(i));
    UpdateRemoveFog();
}

void FogMode::ShowWind(int index) {
    UIController::Instance()->BlockInput(true);
    const std::vector<Stack*>& stacks = GameManager::Instance()->LstStack();
    if (index < 0 || size_t(index) >= stacks.size()) {
        // An index without a branch must not drop the block while clouds of other branches are
        // still flying.
        if (flying_.empty()) UIController::Instance()->BlockInput(false);
        return;
    }
    Stack* stack = stacks[size_t(index)];
    const bool left = index % 2 == 0;
    if (size_t(index) < lstFx_Wind.size())
        if (GameObject* fx = lstFx_Wind[size_t(index)].get()) {
            engine::Transform* t = fx->transform();
            t->localEulerAngles({-90, t->localEulerAngles().y, left ? 180.0f : 0.0f});
            t->position({0, stack->transform()->position().y + kWindAbove, 0});
            fx->SetActive(true);
        }
    // A cloud at x = 1 ends at x = -2 over branch 0 and at x = 4 over branch 1.
    const float dx = left ? -kWindDistance : kWindDistance;
    Ref<FogMode> self(this);
    for (Bird* bird : stack->lstCurBird) {
        GameObject* fog = bird->Fog();
        if (!fog || !fog->activeInHierarchy()) continue;
        const Vec3 p = fog->transform()->position();
        flying_.emplace_back(fog);
        Ref<GameObject> cloud(fog);
        TweenControl::GetInstance()->Move(
            fog->transform(), Vec3{p.x + dx, p.y, 0}, kWindTime,
            [self, cloud] {
                if (FogMode* f = self.get()) f->Landed(cloud.get());
            },
            EaseType::Linear, 0);
    }
    // No fog was left to blow away: no flight will land to lower the block.
    if (flying_.empty()) UIController::Instance()->BlockInput(false);
}

void FogMode::Landed(GameObject* fog) {
    if (fog) fog->SetActive(false);
    // Clouds destroyed in flight are dropped too; a dead entry left behind would keep the list
    // from emptying and the input blocked.
    std::erase_if(flying_, [fog](const Ref<GameObject>& r) { return !r || r.get() == fog; });
    if (flying_.empty()) UIController::Instance()->BlockInput(false);
}

void FogMode::CalmWind() {
    // The tweens are killed before the list is cleared, since flying_ is the record of which
    // clouds to stop.
    for (const Ref<GameObject>& fog : flying_)
        if (fog) TweenControl::GetInstance()->KillTweener(fog->transform(), false);
    flying_.clear();
    for (const Ref<GameObject>& fx : lstFx_Wind)
        if (fx) fx->SetActive(false);
}

}  // namespace game
