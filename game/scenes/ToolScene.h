// Builds the level designers' tool scene, apart from play: the level list,
// branch-count and preset fields, the game-mode choice, the certify and
// overwrite switches, the generate and preset buttons, and a log panel
// with the tools' lines and errors. The design sheet is read on the first
// frame and shown in the panel. Nothing here touches the player's store.
#pragma once

#include <string>

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace game {

struct ToolSceneOptions {
    // Where generated level files go (created when missing).
    std::string outputFolder;
    // The folder the design sheet's path starts from (the game's assets).
    std::string dataFolder;
};

inline constexpr const char* kToolSceneName = "Tools";

namespace toolpaths {
inline constexpr const char* kLevelField = "Canvas/Card/LevelField";
inline constexpr const char* kBottleField = "Canvas/Card/NumBottleField";
inline constexpr const char* kPresetField = "Canvas/Card/PresetField";
inline constexpr const char* kModeDropdown = "Canvas/Card/GameModeDropdown";
inline constexpr const char* kBtnGenerate = "Canvas/Card/BtnGenerate";
inline constexpr const char* kBtnPreset = "Canvas/Card/BtnPreset";
inline constexpr const char* kBtnCertify = "Canvas/Card/BtnCertify";
inline constexpr const char* kBtnOverwrite = "Canvas/Card/BtnOverwrite";
inline constexpr const char* kLogPanel = "Canvas/Card/LogPanel";
inline constexpr const char* kEditor = "Tools/LevelEditor";
inline constexpr const char* kReadData = "Tools/ReadData";
}  // namespace toolpaths

engine::Scene& LoadToolScene(engine::Engine& engine, const ToolSceneOptions& options);

}  // namespace game
