// Everything the renderer draws with, made at start-up: every sprite painted
// and packed into the atlas with the font's glyphs. The timings say how long
// each step took (start-up must stay fast).
#pragma once

#include <memory>
#include <string>
#include <vector>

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

// The art made one step at a time: the font, each painter, then the packing.
// A page without threads runs a step a frame behind its loading screen, so
// its first pixels come early; BuildGameArt runs them all at once.
class GameArtBuilder {
public:
    explicit GameArtBuilder(int pageSize = kAtlasPageSize);
    ~GameArtBuilder();

    // Runs the next step; false once every step has run (then Take()).
    bool Step();
    int stepsDone() const { return next_; }
    int stepCount() const;
    std::unique_ptr<GameArt> Take();

private:
    friend std::unique_ptr<GameArt> BuildGameArt(int pageSize);
    void BakeFont();
    void Paint(int painter);
    void Pack();

    int pageSize_;
    int next_ = 0;
    std::unique_ptr<GameArt> art_;
    // The glyphs first, then one part per painter, merged in this order.
    std::vector<engine::AtlasBuilder> parts_;
};

// Everything at once; the painters run on workers where there are threads.
std::unique_ptr<GameArt> BuildGameArt(int pageSize = kAtlasPageSize);

}  // namespace game::art
