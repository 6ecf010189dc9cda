// The procedural artwork of every sprite the game scene names
// (game/art/SpriteNames.h) and of the animated background layers, painted
// into an atlas builder at start-up. Each painter adds its sprites by name.
#pragma once

#include <string_view>

#include "engine/render/SpriteAtlas.h"
#include "game/art/SpriteNames.h"

namespace game::art {

// Sprites of the moving background layers: the scene's names.
namespace layers {
inline constexpr std::string_view kCloud = sprites::kLayerCloud;
inline constexpr std::string_view kLeaf = sprites::kLayerLeaf;
inline constexpr std::string_view kStar = sprites::kLayerStar;
inline constexpr std::string_view kFarBird = sprites::kLayerFarBird;
inline constexpr std::string_view kGull = sprites::kLayerGull;
inline constexpr std::string_view kWave = sprites::kLayerWave;
inline constexpr std::string_view kPetal = sprites::kLayerPetal;
}  // namespace layers

void PaintBackgrounds(engine::AtlasBuilder& out);
void PaintBranches(engine::AtlasBuilder& out);
void PaintIcons(engine::AtlasBuilder& out);
void PaintWidgets(engine::AtlasBuilder& out);
// Coin, hand pointer, fog puff and completion sparkles.
void PaintPieces(engine::AtlasBuilder& out);

}  // namespace game::art
