// Placeholder: ShowWin's headline steps through the list in order; the settings panel's music and
// sound buttons, the rating stars and the transfer panel are not built yet.
//
// The screens around the board: the main panel with the level label, the win
// panel, the rating popup, the no-internet notice and the input block, a
// full-screen image that swallows every tap while it is shown.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/Singleton.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace game {

class AnimCountTxt;

class UIController final : public Singleton<UIController> {
public:
    static constexpr float kContinueDelay = 3.0f;
    static constexpr const char* kSoundWin = "Tiếng ăn mừng_";
    // From a CoinFly request to the coins' take-off.
    static constexpr float kCoinFlyDelay = 0.3f;

    void BlockInput(bool value);
    bool inputBlocked() const { return blockInput && blockInput->activeSelf(); }
    void ShowMain();
    void ShowWin();
    void ShowRatePopup();
    void ActiveContinue(bool value);
    bool CheckInternetConnection() const;
    void ActiveNoInternet(bool value);

    struct CoinFlight {
        engine::Vec2 posBegin;
        int from = 0;
        int to = 0;
    };
    // kCoinFlyDelay later (a delayed call under this node, so killing its
    // tweens cancels it), coins fly from `posbegin` (world) to the balance
    // label, which then counts from stratValue up to endValue. Every request
    // is recorded.
    void CoinFly(engine::Vec2 posbegin, int stratValue, int endValue);
    const std::vector<CoinFlight>& coinFlights() const { return coinFlights_; }

    engine::Ref<engine::GameObject> winPanelOb, mainPanel, boxCoin, fx_win, ratePop,
        noInternetPopup, blockInput, btnContinue, settingPanelOb;
    engine::Ref<engine::Text> level, txtWin, txtCoin;
    // The win panel's balance (on txtCoin) and reward number, counting.
    engine::Ref<AnimCountTxt> animTxtCoin, animTxtReward;
    // The win panel's coin icon: the reward's coin flight starts there.
    engine::Ref<engine::Transform> ImgCoin;
    std::vector<std::string> lstStringTxtWin{"Great!", "Wonderful!", "Well done!", "Amazing!"};

private:
    std::vector<CoinFlight> coinFlights_;
    size_t nextHeadline_ = 0;
};

}  // namespace game
