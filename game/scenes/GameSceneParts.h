// What the builders of the game screen's parts share, inside the scene's own
// files (GameScene.cpp and GameSceneBoard, Bars, Panels and Shop): the scene's
// controllers and the canvas they build on, and one builder per part.
// BuildGameScene calls them in draw order; nothing outside the scene includes this.
#pragma once

#include "engine/core/Transform.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/SceneBuilder.h"

namespace engine {
class Camera;
}

namespace game {

class FogMode;
class GameManager;
class RandomReward;
class ShopController;
class Tutorial;
class UIController;

namespace parts {

using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Ref;
using engine::Text;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

// A round button of the bottom bar, and of the settings' row.
inline constexpr float kRoundButton = 170;

// What the builders of the screen's parts share: the scene's controllers and
// the canvas they build on.
struct Parts {
    Builder& b;
    const GameSceneOptions& options;
    Transform* controllers = nullptr;
    Transform* canvas = nullptr;
    GameManager* gm = nullptr;
    UIController* ui = nullptr;
    FogMode* fog = nullptr;
    Tutorial* tut = nullptr;
    ShopController* shop = nullptr;
    RandomReward* offer = nullptr;
    // What the screen fit keeps at the screen's edges.
    Transform* topBar = nullptr;
    Transform* bottomBar = nullptr;
    Transform* boxCoin = nullptr;
    engine::Camera* camera = nullptr;
};

// A card on a dimmed backdrop: what every panel shows its content on.
GameObject* Card(Builder& b, Transform* panel, Vec2 size);

// GameScene.cpp: the scene-wide controllers, the canvas, the input block, the
// screen fit and the templates.
void BuildControllers(Parts& p, engine::Scene& scene);
void BuildCanvas(Parts& p, engine::Scene& scene);
void BuildInputBlock(Parts& p);
void BuildScreenEdges(Parts& p);
void BuildTemplates(Parts& p);

// GameSceneBoard.cpp
void BuildBackground(Parts& p);
void BuildBoard(Parts& p);
void BuildWind(Parts& p);

// GameSceneBars.cpp
void BuildMainPanel(Parts& p);
void BuildCoinBox(Parts& p);
void BuildCoinsFly(Parts& p);

// GameScenePanels.cpp
void BuildSettingPanel(Parts& p);
void BuildDevMenu(Parts& p);
void BuildTutorial(Parts& p);
void BuildWinPanel(Parts& p);
void BuildWinEffect(Parts& p);
void BuildRatePopup(Parts& p);
void BuildNoInternet(Parts& p);
void BuildLoading(Parts& p);
void BuildNewerVersionNotice(Parts& p);

// GameSceneShop.cpp
void BuildShopPanel(Parts& p);
void BuildPopupConfirm(Parts& p);

}  // namespace parts
}  // namespace game
