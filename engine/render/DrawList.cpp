/*
 * Builds a frame's quads and the batches over them. AddQuad grows the last batch or opens a new
 * one, and DropBefore cuts from the front and renumbers the rest; both keep the batches in order
 * and without gaps.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {

void DrawList::AddQuad(int texture, const DrawVertex (&corners)[4], const Rect* clip) {
    const bool clipped = clip != nullptr;
    // Only the last batch may grow, which keeps the drawing order: textures 1, 2, 1 make three
    // batches.
    const bool same = !batches.empty() && batches.back().texture == texture &&
                      batches.back().clipped == clipped &&
                      (!clipped || batches.back().clip == *clip);
    if (!same) {
        DrawBatch b;
        b.texture = texture;
        b.firstQuad = quadCount();
        b.clipped = clipped;
        if (clip) b.clip = *clip;
        batches.push_back(b);
    }
    batches.back().quadCount++;
    vertices.insert(vertices.end(), corners, corners + 4);
}

void DrawList::DropBefore(int quad) {
    quad = std::clamp(quad, 0, quadCount());
    if (quad == 0) return;
    vertices.erase(vertices.begin(), vertices.begin() + long(quad) * 4);
    std::erase_if(batches,
                  [quad](const DrawBatch& b) { return b.firstQuad + b.quadCount <= quad; });
    for (DrawBatch& b : batches) {
        // A batch at quad 2 with 5 quads, cut before quad 4, keeps 3 and now starts at 0.
        const int first = std::max(b.firstQuad, quad);
        b.quadCount -= first - b.firstQuad;
        b.firstQuad = first - quad;
    }
}

int DrawList::drawCalls() const {
    int calls = 0;
    // Rounded up per batch: 16385 quads take two calls.
    for (const DrawBatch& b : batches)
        calls += (b.quadCount + kMaxQuadsPerCall - 1) / kMaxQuadsPerCall;
    return calls;
}

std::uint32_t DrawList::Pack(Color c) {
    auto byte = [](float v) { return std::uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    return byte(c.r * a) | (byte(c.g * a) << 8) | (byte(c.b * a) << 16) | (byte(a) << 24);
}

}  // namespace engine
