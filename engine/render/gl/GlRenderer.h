// The one renderer of the game: OpenGL ES 2.0, which is also WebGL 1 (and a
// GL 2.1 desktop context takes the same shaders). It uploads the atlas pages
// once and draws a frame's draw list, one draw call per batch, setting only
// the GL state that changed since the last frame (one renderer to a
// context). Needs a current GL context; the window backend provides it.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

class GlRenderer {
public:
    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // `gles`: the context speaks GLSL ES (ES 2.0, WebGL); otherwise GLSL 1.20.
    bool Init(bool gles, std::string& error);
    void Upload(const SpriteAtlas& atlas);
    // Draws into the bound framebuffer of that size in pixels.
    void Draw(const DrawList& list, int width, int height);
    // The bound framebuffer's pixels, top row first.
    Bitmap ReadPixels(int width, int height) const;
    int drawCallsLastFrame() const { return drawCalls_; }

private:
    // Points the vertex attributes at the vertices from quad `firstQuad` on.
    void PointAttributes(size_t firstQuad);
    void Scissor(bool on, const int (&box)[4]);
    void Blend(bool on);
    // Draws `count` quads (at most a chunk's) from quad `first` on.
    void DrawQuads(int first, int count);

    unsigned program_ = 0, vbo_ = 0, ibo_ = 0;
    int aPos_ = -1, aUv_ = -1, aColor_ = -1, aField_ = -1, uView_ = -1, uTex_ = -1;
    std::vector<unsigned> textures_;
    int drawCalls_ = 0;
    // The state the last frame left (only this file calls GL).
    bool stateSet_ = false, scissorOn_ = false, blendOn_ = false;
    size_t pointedAt_ = 0;
    int viewport_[2] = {-1, -1};
    int scissor_[4] = {0, 0, 0, 0};
    float clear_[4] = {-1, -1, -1, -1}, view_[4] = {0, 0, 0, 0};
};

// A framebuffer of its own, so screenshots have the size asked for whatever
// the window's size (and under Xvfb, whatever the virtual screen's).
class GlOffscreenTarget {
public:
    ~GlOffscreenTarget();
    bool Create(int width, int height, std::string& error);
    void Bind() const;
    static void BindScreen();

private:
    unsigned fbo_ = 0, color_ = 0;
};

}  // namespace engine
