// Builds the game scene: the camera, the UI canvas (1080 x 1920 UI units,
// scaled by 0.01 to world units) with the board of 12 branches in two columns,
// the pool where leaving birds gather, the bird template, the power-up buttons,
// the panels and the loading screen, and the scene-wide controllers with every
// reference between them wired. What a scene file holds in other engines.
//
// Object paths are stable (tests and the control protocol find objects by
// them); the constants below name the ones worth finding.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class SkeletonData;
class Button;
class Engine;
class Scene;
}  // namespace engine

namespace game {

class Stack;

struct GameSceneOptions {
    // Developer start: begin on this level index, as if it had been stored.
    std::optional<int> startLevel;
    // The remote switches until remote configuration says otherwise: with
    // both off, an empty stock is granted for free and a skip is free.
    bool adsHint = false;
    bool adsSkip = false;
    // Coins for a won level and for a video watched from the shop.
    int coinReward = 20;
    int coinWatchAds = 50;
    // The developer's button on the settings card, which opens the level
    // jump: a developer's start only, out of a player's way.
    bool developerMenu = false;
    // The birds' skeleton; absent: the plain bird.
    std::shared_ptr<const engine::SkeletonData> birdSkeleton;
};

inline constexpr const char* kGameSceneName = "Game";

namespace paths {
inline constexpr const char* kCanvas = "Canvas";
inline constexpr const char* kBoard = "Canvas/Board";
inline constexpr const char* kBoxLeft = "Canvas/Board/BoxLeft";
inline constexpr const char* kBoxRight = "Canvas/Board/BoxRight";
inline constexpr const char* kPool = "Canvas/Board/PoolBird";
inline constexpr const char* kMainPanel = "Canvas/MainPanel";
inline constexpr const char* kLevelLabel = "Canvas/MainPanel/TopBar/TxtLevel";
inline constexpr const char* kBottomBar = "Canvas/MainPanel/BottomBar";
inline constexpr const char* kBtnUndo = "Canvas/MainPanel/BottomBar/BtnUndo";
inline constexpr const char* kBtnAddStack = "Canvas/MainPanel/BottomBar/BtnAddStack";
inline constexpr const char* kBtnRemoveFog = "Canvas/MainPanel/BottomBar/BtnRemoveFog";
inline constexpr const char* kBtnReset = "Canvas/MainPanel/BottomBar/BtnReset";
inline constexpr const char* kBtnSkip = "Canvas/MainPanel/BottomBar/BtnSkip";
inline constexpr const char* kBtnSettings = "Canvas/MainPanel/TopBar/BtnSettings";
inline constexpr const char* kSettingPanel = "Canvas/SettingPanel";
inline constexpr const char* kBtnDeveloper = "Canvas/SettingPanel/Card/BtnDeveloper";
inline constexpr const char* kDevMenu = "Canvas/DevMenu";
inline constexpr const char* kTxtLevelCheat = "Canvas/DevMenu/Card/TxtLevelCheat";
inline constexpr const char* kBtnCheat = "Canvas/DevMenu/Card/BtnCheat";
inline constexpr const char* kWinPanel = "Canvas/WinPanel";
inline constexpr const char* kTxtTut = "Canvas/Tutorial/TxtTut";
inline constexpr const char* kBtnX2Reward = "Canvas/WinPanel/Card/BtnX2Reward";
inline constexpr const char* kBtnContinue = "Canvas/WinPanel/Card/BtnContinue";
inline constexpr const char* kRatePopup = "Canvas/RatePopup";
inline constexpr const char* kNoInternet = "Canvas/NoInternet";
inline constexpr const char* kLoading = "Canvas/Loading";
inline constexpr const char* kInputBlock = "Canvas/InputBlock";
inline constexpr const char* kBirdTemplate = "Canvas/Templates/Bird";
inline constexpr const char* kBtnShop = "Canvas/MainPanel/TopBar/BtnShop";
inline constexpr const char* kBtnCloseSetting = "Canvas/SettingPanel/Card/BtnClose";
inline constexpr const char* kBtnCloseDev = "Canvas/DevMenu/Card/BtnClose";
inline constexpr const char* kBtnCloseRate = "Canvas/RatePopup/Card/BtnClose";
inline constexpr const char* kBtnMusic = "Canvas/SettingPanel/Card/BtnMusic";
inline constexpr const char* kBtnSound = "Canvas/SettingPanel/Card/BtnSound";
inline constexpr const char* kBtnVibrate = "Canvas/SettingPanel/Card/BtnVibrate";
inline constexpr const char* kBtnInfo = "Canvas/SettingPanel/Card/BtnInfo";
inline constexpr const char* kBtnRate = "Canvas/RatePopup/Card/BtnRate";
inline constexpr const char* kBtnNo = "Canvas/RatePopup/Card/BtnNo";
inline constexpr const char* kShopPanel = "Canvas/ShopPanel";
inline constexpr const char* kBtnCloseShop = "Canvas/ShopPanel/Card/BtnClose";
inline constexpr const char* kBtnTabBG = "Canvas/ShopPanel/Card/BtnTabBG";
inline constexpr const char* kBtnTabStack = "Canvas/ShopPanel/Card/BtnTabStack";
inline constexpr const char* kBGContent = "Canvas/ShopPanel/Card/BGScroll/Content";
inline constexpr const char* kStackContent = "Canvas/ShopPanel/Card/StackScroll/Content";
inline constexpr const char* kPopupConfirm = "Canvas/PopupConfirm";
inline constexpr const char* kBtnConfirm = "Canvas/PopupConfirm/Card/BtnConfirm";
inline constexpr const char* kBtnClosePopup = "Canvas/PopupConfirm/Card/BtnClose";
}  // namespace paths

// The scene's buttons by the name the controllers (or, for the ones no
// controller holds, the scene) give them, with their object paths.
struct NamedButton {
    const char* name;
    const char* path;
};
inline constexpr NamedButton kButtons[] = {
    {"btnUndo", paths::kBtnUndo},
    {"btnAddStack", paths::kBtnAddStack},
    {"btnReset", paths::kBtnReset},
    {"btnRemoveFog", paths::kBtnRemoveFog},
    {"btnSkip", paths::kBtnSkip},
    {"btnX2Reward", paths::kBtnX2Reward},
    {"btnContinue", paths::kBtnContinue},
    {"btnSettings", paths::kBtnSettings},
    {"btnShop", paths::kBtnShop},
    {"btnCloseSetting", paths::kBtnCloseSetting},
    {"btnDeveloper", paths::kBtnDeveloper},
    {"btnCheat", paths::kBtnCheat},
    {"btnCloseDev", paths::kBtnCloseDev},
    {"btnCloseRate", paths::kBtnCloseRate},
    {"btnMusic", paths::kBtnMusic},
    {"btnSound", paths::kBtnSound},
    {"btnVibrate", paths::kBtnVibrate},
    {"btnInfo", paths::kBtnInfo},
    {"btnRate", paths::kBtnRate},
    {"btnNo", paths::kBtnNo},
    {"btnStar1", "Canvas/RatePopup/Card/BtnStar1"},
    {"btnStar2", "Canvas/RatePopup/Card/BtnStar2"},
    {"btnStar3", "Canvas/RatePopup/Card/BtnStar3"},
    {"btnStar4", "Canvas/RatePopup/Card/BtnStar4"},
    {"btnStar5", "Canvas/RatePopup/Card/BtnStar5"},
    {"btnCloseShop", paths::kBtnCloseShop},
    {"btnTabBG", paths::kBtnTabBG},
    {"btnTabStack", paths::kBtnTabStack},
    {"btnConfirm", paths::kBtnConfirm},
    {"btnClosePopup", paths::kBtnClosePopup},
    // The shop's cells, by their item's name.
    {"BackGround_001", "Canvas/ShopPanel/Card/BGScroll/Content/BackGround_001"},
    {"BackGround_002", "Canvas/ShopPanel/Card/BGScroll/Content/BackGround_002"},
    {"BackGround_003", "Canvas/ShopPanel/Card/BGScroll/Content/BackGround_003"},
    {"BackGround_004", "Canvas/ShopPanel/Card/BGScroll/Content/BackGround_004"},
    {"BackGround_005", "Canvas/ShopPanel/Card/BGScroll/Content/BackGround_005"},
    {"BackGround_006", "Canvas/ShopPanel/Card/BGScroll/Content/BackGround_006"},
    {"Stack_001", "Canvas/ShopPanel/Card/StackScroll/Content/Stack_001"},
    {"Stack_002", "Canvas/ShopPanel/Card/StackScroll/Content/Stack_002"},
    {"Stack_003", "Canvas/ShopPanel/Card/StackScroll/Content/Stack_003"},
    {"Stack_004", "Canvas/ShopPanel/Card/StackScroll/Content/Stack_004"},
    {"Stack_005", "Canvas/ShopPanel/Card/StackScroll/Content/Stack_005"},
    {"Stack_006", "Canvas/ShopPanel/Card/StackScroll/Content/Stack_006"},
};
// The button of that name in the loaded game scene, or nullptr.
engine::Button* FindGameButton(engine::Engine& engine, std::string_view name);

// "Canvas/Board/BoxLeft/Stack_4" for an even index, ".../BoxRight/Stack_3" for an odd one.
std::string StackPath(int index);

void BuildGameScene(engine::Scene& scene, const GameSceneOptions& options = {});
// Loads the game scene into the engine (replacing what was loaded).
engine::Scene& LoadGameScene(engine::Engine& engine, const GameSceneOptions& options = {});

}  // namespace game
