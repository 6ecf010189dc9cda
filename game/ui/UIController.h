// The screens around the board: the main panel with the level label, the
// settings panel with the music, sound and vibration switches, the win panel, the rating
// popup, the no-internet notice and the input block, a full-screen image that
// swallows every tap while it is shown. It holds no game rules: the level,
// the reward and the balance are the game manager's, the switches' sound is
// the sound controller's, the review is the review service's.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/art/SoundNames.h"
#include "game/core/Singleton.h"
#include "game/services/StoredKeys.h"
#include "game/util/RandomSingleObject.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class AnimCountTxt;
class Vibrate;

class UIController final : public Singleton<UIController> {
public:
    static constexpr float kContinueDelay = 3.0f;
    static constexpr const char* kSoundWin = sounds::kWin;
    // From a CoinFly request to the coins' take-off.
    static constexpr float kCoinFlyDelay = 0.3f;
    // The shop is shown this long at start-up, so that its first frame runs.
    static constexpr float kShopWarmUp = 0.7f;
    static constexpr const char* kKeyMusic = keys::kMusic;
    static constexpr const char* kKeySound = keys::kSound;
    static constexpr const char* kStoreId = "com.Quillmere.sorting.games";
    static constexpr const char* kLogMissingSettings = "Gamebject NUll";
    static constexpr int kStars = 5;

    // Its own creation step (not the base's): the shop's warm-up.
    void Awake() override;
    // Init: both switches on, the music told so, the main screen.
    void Start() override;

    void ShowMain();
    // --- settings ---
    void OpenSetting();
    void CloseSetting();
    void OnClickMusic();
    void OnClickSound();
    // The vibration switch: `Vibrate::OnandOff`, then its look shows `Vibrate::IsVibrate`
    // (not stored: every start begins with vibration on).
    void OnClickVibrate();
    // The store's page of the game, through the platform's links.
    void OnClickInfo();
    // --- win ---
    void ShowWin();
    void ActiveContinue(bool value);
    void ActiveBoxCoin(bool value);
    // --- rating ---
    void ShowRatePopup();
    // Star button `number` (0 to 4): lights stars 1 to number + 1 and stores the rating.
    void RatePopUP(int number);
    void GotoRate();
    void Norate();
    // How every way out of the rating popup ends: it closes and the win panel opens.
    void CloseRatePopup();
    // --- notices, the input block and the scene's show/hide hooks ---
    bool CheckInternetConnection() const;
    void ActiveNoInternet(bool value);
    void BlockInput(bool value);
    bool inputBlocked() const { return blockInput && blockInput->activeSelf(); }
    void ShowBtnShop(bool value);
    void ShowHandSuggest(bool value);
    void ShowComingSoon(bool value);
    void ShowObjTransfer();

    struct CoinFlight {
        engine::Vec2 posBegin;
        int from = 0;
        int to = 0;
    };
    // kCoinFlyDelay later (a delayed call under this node, so killing its
    // tweens cancels it), coins fly from `posbegin` (world) to the balance
    // label, which then counts from what it shows to the balance stored when
    // they land (stratValue and endValue, the balance before and after the
    // payout, are kept in the record: a purchase while they fly moves the
    // balance, and the count follows the store). The latest
    // kKeptCoinFlights requests are kept (oldest first), and all are counted:
    // a game paid out level after level keeps a record of the same size.
    void CoinFly(engine::Vec2 posbegin, int stratValue, int endValue);
    static constexpr std::size_t kKeptCoinFlights = 8;
    const std::vector<CoinFlight>& coinFlights() const { return coinFlights_; }
    long long coinFlightCount() const { return coinFlightCount_; }

    AnimCountTxt* animTxtCoin() const;
    // The stored switches: true exactly when "music" / "sound" hold 1 (absent reads 1).
    bool isMusic() const;
    bool isSound() const;
    // Review requests the rate button made (the review service takes them from here).
    int reviewRequests() const { return reviewRequests_; }

    engine::Ref<engine::GameObject> musicOb, musicOffOb, soundOb, soundOffOb;
    engine::Ref<engine::GameObject> vibrateOb, vibrateOffOb;
    engine::Ref<Vibrate> vibrate;
    engine::Ref<engine::GameObject> settingPanelOb, winPanelOb, mainPanel, boxCoin;
    engine::Ref<engine::Text> level, txtWin;
    std::array<engine::Ref<engine::Image>, kStars> starImgs;
    bool gotoStore = true;
    engine::Ref<engine::GameObject> fx_win, ratePop, noInternetPopup, objTransfer, blockInput,
        handSuggest, comingSoon, btnShop, shop, btnContinue;
    engine::Ref<AnimCountTxt> animTxtReward, _animTxtCoin;
    // The win panel's balance label (the one _animTxtCoin counts on).
    engine::Ref<engine::Text> txtCoin;
    // The win panel's coin icon: the reward's coin flight starts there.
    engine::Ref<engine::Transform> ImgCoin;
    RandomList<std::string> lstStringTxtWin{"Great!",   "Wonderful!", "Well done!",
                                            "Amazing!", "Brilliant!", "Superb!"};

private:
    void isMusic(bool value);
    void isSound(bool value);
    void ShowSwitches();

    std::vector<CoinFlight> coinFlights_ = [] {
        std::vector<CoinFlight> kept;
        kept.reserve(kKeptCoinFlights);
        return kept;
    }();
    long long coinFlightCount_ = 0;
    int reviewRequests_ = 0;
};

}  // namespace game
