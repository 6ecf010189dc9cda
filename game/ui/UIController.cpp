/*
 * Switches the game's screens by showing and hiding scene objects, and passes the player's taps on
 * to the services that do the work. The music and sound switches live in the preference store:
 * handlers read them there, write the new value back, then tell the sound controller and redraw
 * the switch. A win runs through ShowWin, which lays out the win panel, pays the reward and
 * requests a coin flight; CoinFly then finishes in two later callbacks that read the balance
 * afresh. Those callbacks hold a reference to the controller and check it before use, since the
 * node may be gone by then.
 */
#include "game/ui/UIController.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/ILinkOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/anim/TweenControl.h"
#include "game/core/GameManager.h"
#include "game/services/ReviewController.h"
#include "game/services/SoundController.h"
#include "game/services/Vibrate.h"
#include "game/ui/AnimCountTxt.h"
#include "game/ui/CoinsFly.h"
#include "game/ui/RandomReward.h"
#include "game/ui/ShopController.h"
#include "game/util/Debug.h"
#include "game/util/RandomSingleObject.h"

namespace game {

namespace {

// Scene objects are optional: an unset reference is skipped, so callers need no checks of their
// own.
void Show(const engine::Ref<engine::GameObject>& o, bool value) {
    if (o) o->SetActive(value);
}

// A switch's two looks: exactly one is shown.
void ShowLook(const engine::Ref<engine::GameObject>& on, const engine::Ref<engine::GameObject>& off,
              bool value) {
    Show(on, value);
    Show(off, !value);
}

// The store's web page of the game: links leave the game only as web
// addresses, so the page opens in the browser where no store app exists.
std::string StorePage() {
    return std::string("https://play.google.com/store/apps/details?id=") + UIController::kStoreId;
}

}  // namespace

void UIController::Awake() {
    // The shop's own first frame sets its cells up and restores the board,
    // so the shop is shown for its first frames and then hidden again.
    Show(shop, true);
    engine::Ref<UIController> self(this);
    TweenControl::GetInstance()->DelayCall(transform(), kShopWarmUp, [self] {
        if (UIController* ui = self.get()) Show(ui->shop, false);
    });
}

void UIController::Start() {
    // These calls with an argument are the private setters. They store 1 for both switches before
    // anything below reads them, so the rest of Start works from "on", whatever the last run left.
    isSound(true);
    isMusic(true);
    SoundController& sound = *Singleton<SoundController>::Instance();
    sound.Music(isMusic());
    // The effects follow the switch shown: a player who switched them off in
    // an earlier run sees the switch on at start and hears the effects.
    sound.Sound(isSound());
    ShowLook(soundOb, soundOffOb, isSound());
    ShowLook(musicOb, musicOffOb, isMusic());
    ShowMain();
}

bool UIController::isMusic() const {
    return engine().services().prefs->GetInt(kKeyMusic, 1) == 1;
}

void UIController::isMusic(bool value) {
    engine().services().prefs->SetInt(kKeyMusic, value ? 1 : 0);
}

bool UIController::isSound() const {
    return engine().services().prefs->GetInt(kKeySound, 1) == 1;
}

void UIController::isSound(bool value) {
    engine().services().prefs->SetInt(kKeySound, value ? 1 : 0);
}

AnimCountTxt* UIController::animTxtCoin() const {
    return _animTxtCoin.get();
}

void UIController::BlockInput(bool value) {
    if (!blockInput) return;
    blockInput->SetActive(value);
    // Drawn, and hit, above everything else on the screen.
    if (value) blockInput->transform()->SetAsLastSibling();
}

// Reverses the panel layout ShowWin makes. The rating popup, the notices and the input block are
// not touched here and keep their state.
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

void UIController::OpenSetting() {
    // The panel opens before the check, so with an object missing it still appears, but its
    // switches keep the looks they had.
    Show(settingPanelOb, true);
    if (!musicOb || !musicOffOb || !soundOb || !soundOffOb || !settingPanelOb || !winPanelOb ||
        !mainPanel) {
        Debug::Log(kLogMissingSettings);
        return;
    }
    ShowSwitches();
}

void UIController::ShowSwitches() {
    ShowLook(musicOb, musicOffOb, isMusic());
    ShowLook(soundOb, soundOffOb, isSound());
    ShowLook(vibrateOb, vibrateOffOb, Vibrate::IsVibrate);
}

void UIController::CloseSetting() {
    Show(settingPanelOb, false);
}

void UIController::OnClickMusic() {
    // The new value is worked out once and then stored, sent to the sound controller and shown, so
    // the three agree.
    const bool value = !isMusic();
    isMusic(value);
    Singleton<SoundController>::Instance()->Music(value);
    ShowLook(musicOb, musicOffOb, value);
}

void UIController::OnClickSound() {
    const bool value = !isSound();
    isSound(value);
    Singleton<SoundController>::Instance()->Sound(value);
    ShowLook(soundOb, soundOffOb, value);
}

void UIController::OnClickVibrate() {
    // The flag is read after the toggle. With no vibrate component it is unchanged, and the same
    // look is drawn again.
    if (vibrate) vibrate->OnandOff();
    ShowLook(vibrateOb, vibrateOffOb, Vibrate::IsVibrate);
}

void UIController::OnClickInfo() {
    if (engine::ILinkOpener* links = engine().services().links) links->OpenUrl(StorePage());
}

// Each call pays the level's reward, so it must run once per win.
void UIController::ShowWin() {
    GameManager& gm = *Singleton<GameManager>::Instance();
    if (txtWin && !lstStringTxtWin.empty())
        txtWin->text(RandomSingleObject<std::string>::GetRandom(lstStringTxtWin));
    // The block swallows every tap while shown, so it has to go before the win panel can be used.
    BlockInput(false);
    ActiveContinue(false);
    Show(boxCoin, true);
    Show(winPanelOb, true);
    Show(fx_win, true);
    Show(mainPanel, false);
    if (gm.btnX2Reward) gm.btnX2Reward->interactable(true);
    gm.TurnOffAnimBtnX2Reward(true);
    Singleton<ShopController>::Instance()->SetTextCoinTotal();
    Singleton<SoundController>::Instance()->PlaySound(kSoundWin);
    Singleton<RandomReward>::Instance()->play = true;
    if (AnimCountTxt* reward = animTxtReward.get()) reward->StartAnim(0, gm.coinReward(), true);
    // Read before PlusCoin below, so the flight's record spans the payout: with 100 stored and a
    // reward of 25 it keeps 100 and 125.
    const int before = engine().services().prefs->GetInt(GameManager::kKeyCoin, 0);
    engine::Vec2 from{0, 0};
    if (ImgCoin) from = {ImgCoin->position().x, ImgCoin->position().y};
    CoinFly(from, before, GameManager::AddClamped(before, gm.coinReward()));
    gm.PlusCoin(gm.coinReward());
    engine::Ref<UIController> self(this);
    TweenControl::GetInstance()->DelayCall(transform(), kContinueDelay, [self] {
        if (UIController* ui = self.get()) ui->ActiveContinue(true);
    });
}

void UIController::ActiveContinue(bool value) {
    Show(btnContinue, value);
}

void UIController::ActiveBoxCoin(bool value) {
    Show(boxCoin, value);
}

void UIController::ShowRatePopup() {
    Show(winPanelOb, false);
    Show(ratePop, true);
    // 5 is stored before any star is tapped; RatePopUP overwrites it with the player's choice and
    // Norate deletes it.
    engine().services().prefs->SetInt(GameManager::kKeyRated, 5);
}

void UIController::RatePopUP(int number) {
    if (number < 0 || number >= kStars) return;
    // With number 2, stars 0 to 2 get alpha 1 and stars 3 and 4 alpha 0; the stored rating is 3
    // and gotoStore turns false. From number 3 up it is true.
    for (int i = 0; i < kStars; ++i)
        if (engine::Image* star = starImgs[size_t(i)].get())
            star->color(engine::Color{1, 1, 1, i <= number ? 1.0f : 0.0f});
    gotoStore = number >= 3;
    engine::IPreferenceStore& prefs = *engine().services().prefs;
    prefs.SetInt(GameManager::kKeyRated, number + 1);
    if (number >= 3) prefs.Save();
}

void UIController::GotoRate() {
    // gotoStore starts out true, so a player who taps no star still gets the review request.
    if (!gotoStore) return;
    ++reviewRequests_;
    Singleton<ReviewController>::Instance()->ShowInAppRate();
}

void UIController::Norate() {
    engine().services().prefs->DeleteKey(GameManager::kKeyRated);
}

void UIController::CloseRatePopup() {
    Show(ratePop, false);
    // Runs the whole win sequence, payout and coin flight included, not just the panel.
    ShowWin();
}

bool UIController::CheckInternetConnection() const {
    const engine::INetwork* net = engine().services().network;
    // Without a network service the answer is true, so the game counts as connected.
    return !net || net->IsReachable();
}

void UIController::ActiveNoInternet(bool value) {
    Show(noInternetPopup, value);
}

void UIController::ShowBtnShop(bool value) {
    Show(btnShop, value);
}

void UIController::ShowHandSuggest(bool value) {
    Show(handSuggest, value);
}

void UIController::ShowComingSoon(bool value) {
    Show(comingSoon, value);
}

void UIController::ShowObjTransfer() {
    // Hidden first so that the next line is a real change from hidden to shown, even if the object
    // was already up.
    Show(objTransfer, false);
    Show(objTransfer, true);
}

void UIController::CoinFly(engine::Vec2 posbegin, int stratValue, int endValue) {
    // Dropping the oldest before adding keeps the list within its reserved eight places: a ninth
    // request pushes out the first, while coinFlightCount_ goes on to 9.
    if (coinFlights_.size() == kKeptCoinFlights) coinFlights_.erase(coinFlights_.begin());
    coinFlights_.push_back({posbegin, stratValue, endValue});
    ++coinFlightCount_;
    engine::Ref<UIController> self(this);
    TweenControl::GetInstance()->DelayCall(transform(), kCoinFlyDelay, [self, posbegin] {
        UIController* ui = self.get();
        if (!ui) return;
        // The counter and its position are taken at take-off, not at the request. Without a
        // counter the coins head for (0, 0) and nothing is counted when they land.
        engine::Ref<AnimCountTxt> counter = ui->_animTxtCoin;
        engine::Vec2 to{0, 0};
        if (AnimCountTxt* c = counter.get()) {
            const engine::Vec3 p = c->transform()->position();
            to = {p.x, p.y};
        }
        Singleton<CoinsFly>::Instance()->AnimCoin(posbegin, to, [self, counter] {
            AnimCountTxt* c = counter.get();
            UIController* landed = self.get();
            if (!c || !landed) return;
            // The coins land on the balance as it is now: the box counts from what
            // it shows to the stored balance, so that what was spent while they flew
            // (a purchase) counts too and the box ends on the balance there is.
            const int balance = landed->engine().services().prefs->GetInt(GameManager::kKeyCoin, 0);
            // If the box shows 100, a reward of 50 makes 150 and a purchase of 80 during the
            // flight leaves 70, the count runs from 100 to 70 with the last argument false.
            const int shown = c->shownValue();
            c->StartAnim(shown, balance, balance >= shown);
        });
    });
}

}  // namespace game
