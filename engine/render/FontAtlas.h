// The labels' font: glyphs of a TrueType font baked once as signed distance
// fields into the sprite atlas, so that one bake stays sharp at every label
// size. Lays out a label's lines (UTF-8, explicit line breaks and word wrap)
// in em units; the draw list turns them into quads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/WorkerThreads.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

struct Glyph {
    int frame = SpriteAtlas::kNone;  // the glyph's sprite; kNone for blanks
    // In em units (1 = the font size): the pen's advance, and the bitmap's
    // offset from the pen on the baseline (y up) and its size.
    float advance = 0, left = 0, top = 0, width = 0, height = 0;
};

struct TextLine {
    std::vector<std::uint32_t> codepoints;
    float width = 0;  // em units
};

class FontAtlas {
public:
    static constexpr float kBakeSize = 40;  // em size of the baked glyphs, pixels
    static constexpr int kPadding = 5;      // distance field reach, pixels
    // Smoothing of the glyph edge per texel of the field, in field units.
    static constexpr float kFieldPerTexel = 128.0f / kPadding / 255.0f;

    // Reads the font file; false with the reason when it cannot be used.
    bool Load(const std::string& ttfFile, std::string& error);
    bool LoadFromMemory(std::vector<unsigned char> data, std::string& error);
    bool loaded() const { return !data_.empty(); }
    // Bakes printable ASCII and a few signs (× é ·) into the builder (once,
    // before Build), shared out over `workers` threads (1: this one only).
    void Bake(AtlasBuilder& builder, unsigned workers = WorkerThreads());

    // Unknown characters draw as '?'.
    const Glyph& glyph(std::uint32_t codepoint) const;
    float ascent() const { return ascent_; }  // em units above the baseline
    float descent() const { return descent_; }
    float lineHeight() const { return lineHeight_; }
    // Splits at line breaks, then wraps at spaces where a line would be wider
    // than `maxWidth` em (0: no wrapping). A word wider than the line stays whole.
    std::vector<TextLine> Layout(std::string_view utf8, float maxWidth) const;

    static std::vector<std::uint32_t> DecodeUtf8(std::string_view s);

private:
    float Advance(std::uint32_t cp) const { return glyph(cp).advance; }

    std::vector<unsigned char> data_;
    std::unordered_map<std::uint32_t, Glyph> glyphs_;
    Glyph missing_;
    float ascent_ = 0.8f, descent_ = 0.2f, lineHeight_ = 1.2f;
    float scale_ = 1;  // font units to baked pixels
};

}  // namespace engine
