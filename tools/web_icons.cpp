// web_icons DIR: paints the page's home-screen icons from the game's own art
// into DIR (icon-192.png, and icon-512.png, which serves as the maskable icon
// too: its birds keep inside the middle 80 % a phone's mask leaves): the
// default sky, a branch and two birds of the board. The web build runs it
// under node at build time; the icons are never committed.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/render/Bitmap.h"
#include "game/art/GameArt.h"
#include "game/art/SpriteNames.h"

namespace {

struct Canvas {
    engine::Bitmap image;
    const engine::SpriteAtlas& atlas;

    // Draws sprite `name` (premultiplied, as the atlas keeps it) over the
    // square [x, y, size) of the icon, scaled to fit and mirrored on request.
    void Draw(std::string_view name, float x, float y, float w, float h, bool mirror = false) {
        const int id = atlas.Find(name);
        if (id == engine::SpriteAtlas::kNone) return;
        const engine::SpriteFrame& f = atlas.frame(id);
        const engine::Bitmap& page = atlas.pages()[size_t(f.page)];
        const float px0 = f.u0 * float(page.width), py0 = f.v0 * float(page.height);
        for (int j = std::max(0, int(y)); j < std::min(image.height, int(std::ceil(y + h))); ++j)
            for (int i = std::max(0, int(x)); i < std::min(image.width, int(std::ceil(x + w)));
                 ++i) {
                float u = (float(i) + 0.5f - x) / w, v = (float(j) + 0.5f - y) / h;
                if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
                if (mirror) u = 1 - u;
                const int sx = std::clamp(int(px0 + u * float(f.width)), 0, page.width - 1);
                const int sy = std::clamp(int(py0 + v * float(f.height)), 0, page.height - 1);
                const std::uint8_t* s = page.at(sx, sy);
                std::uint8_t* d = image.at(i, j);
                const float keep = 1.0f - float(s[3]) / 255.0f;
                for (int c = 0; c < 4; ++c)
                    d[c] = std::uint8_t(std::min(255.0f, float(s[c]) + float(d[c]) * keep));
            }
    }
};

// The scene in icon units: the sky fills it, the birds sit inside the middle
// 80 % (the part a maskable icon keeps).
engine::Bitmap Paint(const engine::SpriteAtlas& atlas, int size, float inset) {
    Canvas c{engine::Bitmap(size, size), atlas};
    const float s = float(size);
    c.Draw(game::sprites::kBackgroundDefault, 0, 0, s, s);
    const float k = s * (1 - 2 * inset);  // the drawing area
    const float o = s * inset;
    c.Draw(game::sprites::kBranchDefault, o - 0.05f * k, o + 0.66f * k, 1.1f * k, 0.16f * k);
    c.Draw(game::sprites::kBirdBodies[0], o + 0.08f * k, o + 0.22f * k, 0.48f * k, 0.48f * k);
    c.Draw(game::sprites::kBirdBodies[1], o + 0.48f * k, o + 0.30f * k, 0.40f * k, 0.40f * k,
           /*mirror=*/true);
    return c.image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: web_icons DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    const std::unique_ptr<game::art::GameArt> art = game::art::BuildGameArt();
    struct Icon {
        const char* name;
        int size;
        float inset;
    };
    std::string error;
    for (const Icon icon : {Icon{"icon-192.png", 192, 0.04f}, Icon{"icon-512.png", 512, 0.12f}}) {
        if (!engine::WritePng(Paint(art->atlas, icon.size, icon.inset), dir + "/" + icon.name,
                              error)) {
            std::fprintf(stderr, "web_icons: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
