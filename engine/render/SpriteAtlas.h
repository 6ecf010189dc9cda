// Sprites packed into a few large textures, so that a frame of the game is a
// handful of draw calls. Artwork and the font's glyphs are added to an
// AtlasBuilder by name; Build() packs them into pages and gives the atlas the
// renderers read: a page per texture, and for each sprite its page and its
// corner texture coordinates.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Bitmap.h"

namespace engine {

// How a sprite maps to the UI: its pixel density and, for sliced images, the
// borders (in pixels) that keep their size while the middle stretches.
struct SpriteInfo {
    float pixelsPerUnit = 1;  // pixels per UI unit
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
};

struct SpriteFrame {
    int page = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // v0 is the top row
    int width = 0, height = 0;             // in pixels
    bool opaque = false;                   // every pixel's alpha is full
    // The part holding every visible pixel, with a pixel of margin for the
    // filtering, in fractions of the sprite from its left and bottom edges:
    // what lies outside it never shows.
    float trimLeft = 0, trimBottom = 0, trimRight = 1, trimTop = 1;
    SpriteInfo info;
};

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

class SpriteAtlas {
public:
    static constexpr int kNone = -1;

    const std::vector<Bitmap>& pages() const { return pages_; }
    int frameCount() const { return int(frames_.size()); }
    const SpriteFrame& frame(int id) const { return frames_[size_t(id)]; }
    // The sprite of that name, or kNone.
    int Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != kNone; }
    // A small opaque white patch: plain rectangles draw with it in the same batch.
    int white() const { return white_; }
    std::vector<std::string> names() const;
    // Frees the pages' pixels once a renderer holds them as textures: the
    // frames, the names and the number of pages stay, and drawing needs no
    // more (the pages read as empty bitmaps).
    void DropPixels();

private:
    friend class AtlasBuilder;
    std::vector<Bitmap> pages_;
    std::vector<SpriteFrame> frames_;
    std::unordered_map<std::string, int, StringHash, std::equal_to<>> byName_;
    int white_ = kNone;
};

class AtlasBuilder {
public:
    // Adds a sprite; the returned id is its frame in the built atlas. A name
    // may be empty (glyphs are reached by id); a repeated name replaces the
    // earlier entry's name lookup.
    int Add(std::string name, Bitmap image, SpriteInfo info = {});
    int count() const { return int(items_.size()); }
    // Appends another builder's sprites after this one's (their ids shift by count()).
    void TakeFrom(AtlasBuilder&& other);
    // Packs every sprite into pages of `pageSize` square pixels. A sprite
    // larger than a page is scaled down to fit (and says so in `warning`).
    SpriteAtlas Build(int pageSize, std::string* warning = nullptr);

private:
    struct Item {
        std::string name;
        Bitmap image;
        SpriteInfo info;
    };
    std::vector<Item> items_;
};

}  // namespace engine
