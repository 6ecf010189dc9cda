#include "game/ui/UIController.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/anim/TweenControl.h"
#include "game/core/GameManager.h"
#include "game/services/ShopController.h"
#include "game/services/SoundController.h"
#include "game/ui/AnimCountTxt.h"
#include "game/ui/CoinsFly.h"
#include "game/ui/RandomReward.h"

namespace game {

namespace {
void Show(const engine::Ref<engine::GameObject>& o, bool value) {
    if (o) o->SetActive(value);
}
}  // namespace

void UIController::BlockInput(bool value) {
    if (!blockInput) return;
    blockInput->SetActive(value);
    // Drawn, and hit, above everything else on the screen.
    if (value) blockInput->transform()->SetAsLastSibling();
}

void UIController::ShowMain() {
    if (level)
        level->text("LEVEL " + std::to_string(GameManager::LevelNumber(
                                   Singleton<GameManager>::Instance()->indexLevel())));
    Show(boxCoin, false);
    Show(settingPanelOb, false);
    Show(winPanelOb, false);
    Show(fx_win, false);
    Show(mainPanel, true);
}

void UIController::ShowWin() {
    GameManager& gm = *Singleton<GameManager>::Instance();
    if (txtWin && !lstStringTxtWin.empty())
        txtWin->text(lstStringTxtWin[nextHeadline_++ % lstStringTxtWin.size()]);
    BlockInput(false);
    ActiveContinue(false);
    Show(boxCoin, true);
    Show(winPanelOb, true);
    Show(fx_win, true);
    Show(mainPanel, false);
    if (gm.btnX2Reward) gm.btnX2Reward->interactable(true);
    gm.TurnOffAnimBtnX2Reward(true);
    Singleton<SoundController>::Instance()->PlaySound(kSoundWin);
    Singleton<RandomReward>::Instance()->play = true;
    if (AnimCountTxt* reward = animTxtReward.get()) reward->StartAnim(0, gm.coinReward(), true);
    const int before = engine().services().prefs->GetInt(GameManager::kKeyCoin, 0);
    engine::Vec2 from{0, 0};
    if (ImgCoin) from = {ImgCoin->position().x, ImgCoin->position().y};
    CoinFly(from, before, GameManager::AddClamped(before, gm.coinReward()));
    gm.PlusCoin(gm.coinReward());
    Singleton<ShopController>::Instance()->SetTextCoinTotal();
    engine::Ref<UIController> self(this);
    TweenControl::GetInstance()->DelayCall(transform(), kContinueDelay, [self] {
        if (UIController* ui = self.get()) ui->ActiveContinue(true);
    });
}

void UIController::ShowRatePopup() {
    Show(winPanelOb, false);
    Show(ratePop, true);
    engine().services().prefs->SetInt(GameManager::kKeyRated, 5);
}

void UIController::ActiveContinue(bool value) {
    Show(btnContinue, value);
}

bool UIController::CheckInternetConnection() const {
    const engine::INetwork* net = engine().services().network;
    return !net || net->IsReachable();
}

void UIController::ActiveNoInternet(bool value) {
    Show(noInternetPopup, value);
}

void UIController::CoinFly(engine::Vec2 posbegin, int stratValue, int endValue) {
    coinFlights_.push_back({posbegin, stratValue, endValue});
    engine::Ref<UIController> self(this);
    TweenControl::GetInstance()->DelayCall(
        transform(), kCoinFlyDelay, [self, posbegin, stratValue, endValue] {
            UIController* ui = self.get();
            if (!ui) return;
            engine::Ref<AnimCountTxt> counter = ui->animTxtCoin;
            engine::Vec2 to{0, 0};
            if (AnimCountTxt* c = counter.get()) {
                const engine::Vec3 p = c->transform()->position();
                to = {p.x, p.y};
            }
            Singleton<CoinsFly>::Instance()->AnimCoin(
                posbegin, to, [counter, stratValue, endValue] {
                    if (AnimCountTxt* c = counter.get()) c->StartAnim(stratValue, endValue, true);
                });
        });
}

}  // namespace game
