// Everything the renderer draws with, made at start-up: every sprite painted
// and packed into the atlas with the font's glyphs. The timings say how long
// each step took (start-up must stay fast).
#pragma once

#include <memory>
#include <string>

#include "engine/render/FontAtlas.h"
#include "engine/render/SpriteAtlas.h"

namespace game::art {

struct GameArt {
    engine::SpriteAtlas atlas;
    engine::FontAtlas font;
    double paintMs = 0, fontMs = 0, packMs = 0;
    std::string problems;  // a missing font and the like; the game still runs
    double totalMs() const { return paintMs + fontMs + packMs; }
};

inline constexpr int kAtlasPageSize = 2048;

// The labels' font: $PERCH_FONT, the copy in the build tree, or the system's.
std::string FindFontFile();
std::unique_ptr<GameArt> BuildGameArt(int pageSize = kAtlasPageSize);

}  // namespace game::art
