/*
 * Packs loose sprites into square texture pages and keeps, for each, the frame that says where it
 * lies and how it may be drawn. AtlasBuilder gathers the sprites; its Build shrinks those too
 * large for a page, packs them page by page, measures each one's opacity and visible box, and
 * hands over a SpriteAtlas that looks frames up by name. A sprite's position in the builder's list
 * becomes its frame id, so the order of adding matters.
 */
#include "engine/render/SpriteAtlas.h"

#include <algorithm>
#include <cstring>

#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_rect_pack.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

constexpr int kGutter = 1;  // each sprite's edge pixels repeated once around it

// Nearest pixel sampling, without blending: going from 8 wide to 4, column 3 reads column 6. The
// target sides must be at least 1.
Bitmap Downscale(const Bitmap& src, int w, int h) {
    Bitmap out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int sx = std::min(src.width - 1, x * src.width / w);
            const int sy = std::min(src.height - 1, y * src.height / h);
            std::memcpy(out.at(x, y), src.at(sx, sy), 4);
        }
    return out;
}

// Whether every pixel is opaque, and the frame's trim: the box of its
// visible pixels and one pixel round it (linear filtering reaches half a
// pixel past a pixel's centre). One pass over the sprite's alpha.
void Coverage(const Bitmap& img, SpriteFrame& f) {
    int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;  // y from the top row
    bool opaque = true;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const std::uint8_t a = img.pixels[(size_t(y) * size_t(img.width) + size_t(x)) * 4 + 3];
            opaque = opaque && a == 255;
            if (a != 0) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        }
    f.opaque = opaque && !img.empty();
    // Returning here leaves the frame's trim fields as they were.
    if (x1 < 0 || img.width <= 0 || img.height <= 0) return;  // nothing shows: drawn whole
    const float w = float(img.width), h = float(img.height);
    f.trimLeft = float(std::max(0, x0 - 1)) / w;
    f.trimRight = float(std::min(img.width, x1 + 2)) / w;
    // Rows count from the top but trims from the bottom, hence the subtraction from 1. In an image
    // 10 high with visible rows 2 to 4, rows 1 to 5 are kept: trimTop is 0.9 and trimBottom 0.4.
    f.trimTop = 1 - float(std::max(0, y0 - 1)) / h;
    f.trimBottom = 1 - float(std::min(img.height, y1 + 2)) / h;
}

// Copies the sprite with a one-pixel frame of its own edge, so that linear
// filtering at the sprite's border never reads a neighbour.
void PlaceWithGutter(Bitmap& page, const Bitmap& img, int x, int y) {
    page.Blit(img, x, y);
    for (int row = -kGutter; row < img.height + kGutter; ++row) {
        // Clamping picks the nearest edge pixel, so the gutter's corners repeat the sprite's
        // corner pixels. The image must not be empty, which Build ensures beforehand.
        const int sy = std::clamp(row, 0, img.height - 1);
        for (int col = -kGutter; col < img.width + kGutter; ++col) {
            if (row >= 0 && row < img.height && col >= 0 && col < img.width) continue;
            const int sx = std::clamp(col, 0, img.width - 1);
            const int px = x + col, py = y + row;
            if (px < 0 || py < 0 || px >= page.width || py >= page.height) continue;
            std::memcpy(page.at(px, py), img.at(sx, sy), 4);
        }
    }
}

}  // namespace

int SpriteAtlas::Find(std::string_view name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? kNone : it->second;
}

std::vector<std::string> SpriteAtlas::names() const {
    std::vector<std::string> out;
    for (const auto& [name, id] : byName_) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

// The returned index becomes the sprite's frame id in the atlas that Build makes. It holds for
// this builder only, until Build empties the list.
int AtlasBuilder::Add(std::string name, Bitmap image, SpriteInfo info) {
    items_.push_back({std::move(name), std::move(image), info});
    return int(items_.size()) - 1;
}

void AtlasBuilder::TakeFrom(AtlasBuilder&& other) {
    // The ids `other` gave out shift by the number of sprites already here: with 3 present, its id
    // 0 becomes 3.
    for (Item& item : other.items_) items_.push_back(std::move(item));
    other.items_.clear();
}

SpriteAtlas AtlasBuilder::Build(int pageSize, std::string* warning) {
    SpriteAtlas atlas;
    // The white patch for plain rectangles comes last so ids of added sprites stay put.
    Bitmap white(4, 4);
    std::fill(white.pixels.begin(), white.pixels.end(), std::uint8_t(255));
    items_.push_back({"", std::move(white), {}});
    atlas.white_ = int(items_.size()) - 1;

    // Leaves room for the gutter on both sides, so any sprite fits an empty page and each pass of
    // the packing loop places at least one. The page must be wider than the two gutters.
    const int maxSide = pageSize - 2 * kGutter;
    for (Item& item : items_) {
        if (item.image.empty()) item.image = Bitmap(1, 1);
        if (item.image.width > maxSide || item.image.height > maxSide) {
            const float s = float(maxSide) / float(std::max(item.image.width, item.image.height));
            const int w = std::max(1, int(item.image.width * s));
            const int h = std::max(1, int(item.image.height * s));
            if (warning) *warning += item.name + " scaled down to fit a page; ";
            // Pixels per unit and borders shrink with the image, so its size in world units stays
            // the same. At page size 2048, a sprite 4092 wide becomes 2046, and 100 pixels per
            // unit becomes 50.
            item.info.pixelsPerUnit *= s;
            item.info.borderLeft *= s;
            item.info.borderRight *= s;
            item.info.borderTop *= s;
            item.info.borderBottom *= s;
            item.image = Downscale(item.image, w, h);
        }
    }

    atlas.frames_.resize(items_.size());
    std::vector<stbrp_rect> pending(items_.size());
    for (size_t i = 0; i < items_.size(); ++i) {
        pending[i].id = int(i);
        pending[i].w = items_[i].image.width + 2 * kGutter;
        pending[i].h = items_[i].image.height + 2 * kGutter;
        pending[i].was_packed = 0;
    }
    // One node per pixel column lets the packer work at full precision across the page.
    std::vector<stbrp_node> nodes(static_cast<size_t>(pageSize));
    while (!pending.empty()) {
        stbrp_context ctx;
        stbrp_init_target(&ctx, pageSize, pageSize, nodes.data(), int(nodes.size()));
        stbrp_pack_rects(&ctx, pending.data(), int(pending.size()));
        const int pageIndex = int(atlas.pages_.size());
        Bitmap& page = atlas.pages_.emplace_back(pageSize, pageSize);
        std::vector<stbrp_rect> left;
        for (const stbrp_rect& r : pending) {
            if (!r.was_packed) {
                left.push_back(r);
                continue;
            }
            // Looked up by id, since later passes hold only the sprites that did not fit and
            // positions no longer match the builder's list.
            const Item& item = items_[size_t(r.id)];
            const int x = r.x + kGutter, y = r.y + kGutter;
            PlaceWithGutter(page, item.image, x, y);
            SpriteFrame& f = atlas.frames_[size_t(r.id)];
            f.page = pageIndex;
            // The coordinates leave the gutter out; v0 is the sprite's top edge, as rows count
            // down the page.
            f.u0 = float(x) / float(pageSize);
            f.v0 = float(y) / float(pageSize);
            f.u1 = float(x + item.image.width) / float(pageSize);
            f.v1 = float(y + item.image.height) / float(pageSize);
            f.width = item.image.width;
            f.height = item.image.height;
            Coverage(item.image, f);
            f.info = item.info;
        }
        pending = std::move(left);
    }
    // When names repeat, the last one added is found by name; the earlier ones can still be
    // reached by id. The white patch has no name and is reached through white_.
    for (size_t i = 0; i < items_.size(); ++i)
        if (!items_[i].name.empty()) atlas.byName_[items_[i].name] = int(i);
    // The white patch's texture coordinates sit inside it, away from its gutter.
    SpriteFrame& w = atlas.frames_[size_t(atlas.white_)];
    // A quarter of the 4 pixel patch is one pixel, so the middle 2 by 2 pixels remain.
    const float du = (w.u1 - w.u0) / 4, dv = (w.v1 - w.v0) / 4;
    w.u0 += du;
    w.u1 -= du;
    w.v0 += dv;
    w.v1 -= dv;
    // Removes the white patch too, so the builder can be filled again with ids from 0.
    items_.clear();
    return atlas;
}

void SpriteAtlas::DropPixels() {
    // Frees the pixels but keeps the number of pages, the frames and the names, so lookups still
    // work. Call it only once the pixels have been copied to where they are drawn from.
    for (Bitmap& page : pages_) page = Bitmap();
}

}  // namespace engine
