// What one frame draws, without any graphics API: textured quads in world
// units, in drawing order, grouped into batches that share a texture and a
// clip rectangle. A batch is one draw call for the GL renderer; headless
// tests and benchmarks read the list itself.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/ScreenFit.h"

namespace engine {

struct DrawVertex {
    float x = 0, y = 0;  // world units
    float u = 0, v = 0;
    std::uint32_t color = 0xFFFFFFFF;  // premultiplied RGBA, red in the low byte
    // 0: sample the texture as it is. Above 0: the texture's alpha is a
    // distance field (glyphs) and this is the half-width of its soft edge.
    float field = 0;
};

struct DrawBatch {
    int texture = 0;  // atlas page
    int firstQuad = 0;
    int quadCount = 0;
    bool clipped = false;
    Rect clip;  // world units, when clipped
};

// The part of the board plane the screen shows, and the screen in pixels.
struct DrawView {
    Vec2 center;
    Vec2 size{DesignScreen::kWorldWidth, DesignScreen::kWorldHeight};  // world units
    int pixelWidth = DesignScreen::kWidth, pixelHeight = DesignScreen::kHeight;
    Color clear{0.8f, 0.9f, 1.0f, 1.0f};
    float pixelsPerWorldUnit() const { return size.y > 0 ? float(pixelHeight) / size.y : 1; }
};

class DrawList {
public:
    // One draw call draws at most this many quads (16-bit indices reach
    // 65536 vertices); a longer batch takes more calls.
    static constexpr int kMaxQuadsPerCall = 16384;

    DrawView view;
    std::vector<DrawVertex> vertices;  // four per quad
    std::vector<DrawBatch> batches;
    // The first quad is opaque and fills the view: the frame needs no clear,
    // and that quad no blending.
    bool opaqueFirst = false;

    void Clear() {
        vertices.clear();
        batches.clear();
        opaqueFirst = false;
    }
    // Corners in order: bottom-left, bottom-right, top-right, top-left (a
    // triangle repeats its last corner).
    void AddQuad(int texture, const DrawVertex (&corners)[4], const Rect* clip = nullptr);
    int quadCount() const { return int(vertices.size() / 4); }
    // Drops the quads before `quad` (the list then starts with it).
    void DropBefore(int quad);
    // The draw calls the GL renderer issues for the list.
    int drawCalls() const;

    static std::uint32_t Pack(Color c);  // premultiplies
};

}  // namespace engine
