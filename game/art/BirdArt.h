// The bird: its skeleton (bones root, body, head, eye, wing, tail, feet),
// the seven animations the birds play and one skin per bird type, "bird1"
// ... "bird10", each in its own colour with its own white belly mark.
// Skeleton space is UI units with the origin between the feet, facing +x;
// a bird stands about 150 units tall.
//
// The data holds no pixels: headless games and tests share it. PaintBirds
// adds the sprites its attachments name to the atlas.
#pragma once

#include <memory>
#include <string>

#include "engine/render/SpriteAtlas.h"
#include "engine/skeleton/SkeletonData.h"

namespace game::art {

inline constexpr int kBirdSkins = 10;

// Built once, shared by every bird.
std::shared_ptr<const engine::SkeletonData> BirdSkeletonData();
std::string BirdSkinName(int type);  // "bird" + (type + 1)

void PaintBirds(engine::AtlasBuilder& out);

}  // namespace game::art
