// Placeholder: BlockInput, ShowMain, CheckInternetConnection, ActiveNoInternet, ActiveContinue and
// ShowRatePopup are built; ShowWin pays the reward and opens the win panel without the counting
// label or the coin flight (its headline steps through the list in order), and CoinFly only
// records each request and puts the end value on the coin label; settings, music and sound
// buttons, the rating stars and the transfer panel are not built yet.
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

class UIController final : public Singleton<UIController> {
public:
    static constexpr float kContinueDelay = 3.0f;
    static constexpr const char* kSoundWin = "Tiếng ăn mừng_";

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
    void CoinFly(engine::Vec2 posbegin, int stratValue, int endValue);
    const std::vector<CoinFlight>& coinFlights() const { return coinFlights_; }

    engine::Ref<engine::GameObject> winPanelOb, mainPanel, boxCoin, fx_win, ratePop,
        noInternetPopup, blockInput, btnContinue, settingPanelOb;
    engine::Ref<engine::Text> level, txtWin, txtCoin;
    // The win panel's coin icon: the reward's coin flight starts there.
    engine::Ref<engine::Transform> ImgCoin;
    std::vector<std::string> lstStringTxtWin{"Great!", "Wonderful!", "Well done!", "Amazing!"};

private:
    std::vector<CoinFlight> coinFlights_;
    size_t nextHeadline_ = 0;
};

}  // namespace game
