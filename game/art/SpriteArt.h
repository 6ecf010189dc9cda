// The procedural artwork of every sprite the game scene names
// (game/scenes/SpriteNames.h) and of the animated background layers, painted
// into an atlas builder at start-up. Each painter adds its sprites by name.
#pragma once

#include <string_view>

#include "engine/render/SpriteAtlas.h"

namespace game::art {

// Sprites of the moving background layers (BackgroundLayer places them).
namespace layers {
inline constexpr std::string_view kCloud = "bg/layer_cloud";
inline constexpr std::string_view kLeaf = "bg/layer_leaf";
inline constexpr std::string_view kStar = "bg/layer_star";
inline constexpr std::string_view kFarBird = "bg/layer_far_bird";
inline constexpr std::string_view kGull = "bg/layer_gull";
inline constexpr std::string_view kWave = "bg/layer_wave";
inline constexpr std::string_view kPetal = "bg/layer_petal";
}  // namespace layers

void PaintBackgrounds(engine::AtlasBuilder& out);
void PaintBranches(engine::AtlasBuilder& out);
void PaintIcons(engine::AtlasBuilder& out);
void PaintWidgets(engine::AtlasBuilder& out);
// Coin, hand pointer, fog puff and completion sparkles.
void PaintPieces(engine::AtlasBuilder& out);

}  // namespace game::art
