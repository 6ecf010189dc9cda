/*
 * Draws a DrawList with OpenGL, one textured batch after another, from a vertex buffer refilled
 * each frame and a fixed index buffer. Init comes first, then Upload for the atlas textures, then
 * Draw for each frame. Members mirror the GL state so that unchanged settings cost no call, so
 * other code sharing the context must leave that state as it was; only the texture binding is set
 * anew by each Draw. GlOffscreenTarget supplies a framebuffer to draw into, and ReadPixels reads
 * whichever framebuffer is bound.
 */
#include "engine/render/gl/GlRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>

namespace engine {
namespace {

// A byte offset into the bound vertex buffer, as GL takes it: a pointer.
const void* BufferOffset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Indices are 16 bits wide and a quad takes four vertices, so a chunk may hold at most 16384
// quads.
constexpr int kQuadsPerChunk = DrawList::kMaxQuadsPerCall;

// u_view holds the view's centre and 2 / size, which maps the view to GL's -1 to 1. With centre 0
// and width 10, x = 5 becomes 5 * 0.2 = 1, the right edge.
const char* kVertex = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
attribute float a_field;
uniform vec4 u_view;
varying vec2 v_uv;
varying vec4 v_color;
varying float v_field;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_field = a_field;
    gl_Position = vec4((a_pos - u_view.xy) * u_view.zw, 0.0, 1.0);
}
)";

// A positive field marks a glyph: the texture's alpha is a distance field with the outline at 0.5,
// and field is half the width of the soft edge. With 0.1 it fades from 0.4 to 0.6. At zero the
// texture is a plain picture tinted by the colour.
const char* kFragment = R"(
uniform sampler2D u_tex;
varying vec2 v_uv;
varying vec4 v_color;
varying float v_field;
void main() {
    vec4 t = texture2D(u_tex, v_uv);
    if (v_field > 0.0) {
        gl_FragColor = v_color * smoothstep(0.5 - v_field, 0.5 + v_field, t.a);
    } else {
        gl_FragColor = t * v_color;
    }
}
)";

// Returns 0 and fills error on failure; otherwise the caller owns the shader and must delete it.
GLuint Compile(GLenum type, const std::string& src, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// Needs the GL context these objects belong to, still current.
GlRenderer::~GlRenderer() {
    if (!textures_.empty()) glDeleteTextures(GLsizei(textures_.size()), textures_.data());
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (program_) glDeleteProgram(program_);
}

bool GlRenderer::Init(bool gles, std::string& error) {
    // The version line has to come before any other code, so it is joined on here. GLSL ES gives
    // fragment shaders no default float precision, which is why that prefix sets one.
    const std::string prefix = gles ? "#version 100\nprecision mediump float;\n" : "#version 120\n";
    GLuint vs = Compile(GL_VERTEX_SHADER, prefix + kVertex, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, prefix + kFragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // The program keeps attached shaders alive, so deleting them here only gives up our hold on
    // them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        error = std::string("shader link: ") + log;
        // program_ stays set after a failed link; the destructor deletes it.
        return false;
    }
    aPos_ = glGetAttribLocation(program_, "a_pos");
    aUv_ = glGetAttribLocation(program_, "a_uv");
    aColor_ = glGetAttribLocation(program_, "a_color");
    aField_ = glGetAttribLocation(program_, "a_field");
    uView_ = glGetUniformLocation(program_, "u_view");
    uTex_ = glGetUniformLocation(program_, "u_tex");

    std::vector<GLushort> indices(size_t(kQuadsPerChunk) * 6);
    for (int q = 0; q < kQuadsPerChunk; ++q) {
        const GLushort b = GLushort(q * 4);
        // Two triangles sharing the diagonal from the first corner to the third. Quad 2 starts at
        // vertex 8 and gives 8, 9, 10 and 8, 10, 11.
        const GLushort quad[6] = {b, GLushort(b + 1), GLushort(b + 2),
                                  b, GLushort(b + 2), GLushort(b + 3)};
        std::copy(quad, quad + 6, indices.begin() + long(q) * 6);
    }
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &vbo_);
    return true;
}

// Texture i holds atlas page i, and a batch's texture number is that index. Calling it again
// replaces the earlier textures.
void GlRenderer::Upload(const SpriteAtlas& atlas) {
    if (!textures_.empty()) glDeleteTextures(GLsizei(textures_.size()), textures_.data());
    textures_.assign(atlas.pages().size(), 0);
    glGenTextures(GLsizei(textures_.size()), textures_.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (size_t i = 0; i < textures_.size(); ++i) {
        const Bitmap& page = atlas.pages()[i];
        // A page whose pixels were dropped keeps its texture name and no image.
        if (page.empty() || page.pixels.size() != size_t(page.width) * size_t(page.height) * 4)
            continue;
        glBindTexture(GL_TEXTURE_2D, textures_[i]);
        // The default minifying filter expects mipmaps, and without them the texture would not be
        // usable.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Clamping also lets OpenGL ES 2 accept pages whose sides are not powers of two.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, page.width, page.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, page.pixels.data());
    }
}

// Makes vertex 0 of the index buffer mean the first corner of firstQuad. GL records the array
// buffer bound at this moment, so vbo_ must be bound.
void GlRenderer::PointAttributes(size_t firstQuad) {
    const size_t base = firstQuad * 4 * sizeof(DrawVertex);
    const GLsizei stride = sizeof(DrawVertex);
    glVertexAttribPointer(GLuint(aPos_), 2, GL_FLOAT, GL_FALSE, stride,
                          BufferOffset(base + offsetof(DrawVertex, x)));
    glVertexAttribPointer(GLuint(aUv_), 2, GL_FLOAT, GL_FALSE, stride,
                          BufferOffset(base + offsetof(DrawVertex, u)));
    // Normalised: the bytes 0 to 255 reach the shader as 0 to 1.
    glVertexAttribPointer(GLuint(aColor_), 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          BufferOffset(base + offsetof(DrawVertex, color)));
    glVertexAttribPointer(GLuint(aField_), 1, GL_FLOAT, GL_FALSE, stride,
                          BufferOffset(base + offsetof(DrawVertex, field)));
    pointedAt_ = firstQuad;
}

// When switching off, box is not read, and the last box stays remembered because GL keeps it too.
void GlRenderer::Scissor(bool on, const int (&box)[4]) {
    if (on != scissorOn_) {
        if (on)
            glEnable(GL_SCISSOR_TEST);
        else
            glDisable(GL_SCISSOR_TEST);
        scissorOn_ = on;
    }
    if (on && !std::equal(box, box + 4, scissor_)) {
        glScissor(box[0], box[1], box[2], box[3]);
        std::copy(box, box + 4, scissor_);
    }
}

void GlRenderer::Blend(bool on) {
    if (on == blendOn_) return;
    if (on)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    blendOn_ = on;
}

// count must not exceed kQuadsPerChunk, as the index buffer goes no further.
void GlRenderer::DrawQuads(int first, int count) {
    // The indices reach kQuadsPerChunk quads from where the attributes
    // point: quads past that point them again.
    if (size_t(first) < pointedAt_ || size_t(first + count) > pointedAt_ + kQuadsPerChunk)
        PointAttributes(size_t(first));
    // Offsets count from the quad the attributes point at: with pointedAt_ at 0, quad 10 starts at
    // index 60, byte 120.
    glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_SHORT,
                   BufferOffset((size_t(first) - pointedAt_) * 6 * sizeof(GLushort)));
    ++drawCalls_;
}

void GlRenderer::Draw(const DrawList& list, int width, int height) {
    drawCalls_ = 0;
    // The state every frame shares is set on the first; later frames set
    // only what changes (each GL call costs, a browser's the most).
    if (!stateSet_) {
        glUseProgram(program_);
        glEnable(GL_BLEND);
        blendOn_ = true;
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied alpha
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glUniform1i(uTex_, 0);
        glActiveTexture(GL_TEXTURE0);
        // Both buffers stay bound from here on; the glBufferData call in each later frame relies
        // on it.
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glEnableVertexAttribArray(GLuint(aPos_));
        glEnableVertexAttribArray(GLuint(aUv_));
        glEnableVertexAttribArray(GLuint(aColor_));
        glEnableVertexAttribArray(GLuint(aField_));
        PointAttributes(0);
        stateSet_ = true;
    }
    if (width != viewport_[0] || height != viewport_[1]) {
        glViewport(0, 0, width, height);
        viewport_[0] = width, viewport_[1] = height;
    }
    // A frame whose first quad fills the screen opaquely paints every pixel
    // itself: the clear would be painted over at once.
    const bool covered = list.opaqueFirst && !list.batches.empty() &&
                         list.batches[0].texture >= 0 &&
                         size_t(list.batches[0].texture) < textures_.size();
    // The cover counts only if its texture number is valid: its batch would otherwise be skipped
    // below and the old picture would stay on screen.
    if (!covered) {
        Scissor(false, scissor_);  // a clear fills the whole screen
        const Color& c = list.view.clear;
        const float clear[4] = {c.r, c.g, c.b, 1};
        if (!std::equal(clear, clear + 4, clear_)) {
            glClearColor(clear[0], clear[1], clear[2], clear[3]);
            std::copy(clear, clear + 4, clear_);
        }
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (list.vertices.empty()) return;

    const DrawView& v = list.view;
    // An empty view gets scale 0 instead of a division by zero.
    const float view[4] = {v.center.x, v.center.y, v.size.x > 0 ? 2 / v.size.x : 0,
                           v.size.y > 0 ? 2 / v.size.y : 0};
    if (!std::equal(view, view + 4, view_)) {
        glUniform4f(uView_, view[0], view[1], view[2], view[3]);
        std::copy(view, view + 4, view_);
    }
    // Refills the same buffer object, so attribute pointers set in earlier frames still hold.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices.size() * sizeof(DrawVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);

    int bound = -1;  // an offscreen target binds textures of its own between frames
    for (const DrawBatch& b : list.batches) {
        if (b.texture < 0 || size_t(b.texture) >= textures_.size()) continue;
        if (b.texture != bound) {
            glBindTexture(GL_TEXTURE_2D, textures_[size_t(b.texture)]);
            bound = b.texture;
        }
        if (b.clipped) {
            const float sx = float(width) / v.size.x, sy = float(height) / v.size.y;
            // World units become pixels from the bottom left, the corner glScissor counts from, so
            // y needs no flip. With 800 pixels over 16 units centred on 0, x = -2 gives -2 * 50 +
            // 400 = 300.
            const int x0 = int((b.clip.x - v.center.x) * sx + width / 2.0f);
            const int y0 = int((b.clip.y - v.center.y) * sy + height / 2.0f);
            // Adding 0.999 before the cut to int rounds the far edge up, so a partly covered pixel
            // is kept.
            const int x1 = int((b.clip.x + b.clip.width - v.center.x) * sx + width / 2.0f + 0.999f);
            const int y1 =
                int((b.clip.y + b.clip.height - v.center.y) * sy + height / 2.0f + 0.999f);
            // GL rejects a negative scissor size, so an inverted box becomes an empty one.
            const int box[4] = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
            Scissor(true, box);
        } else {
            Scissor(false, scissor_);
        }
        int first = b.firstQuad;
        if (covered && first == 0) {
            // The opaque cover replaces what is there: no blending, which
            // spares reading every pixel back.
            Blend(false);
            DrawQuads(0, 1);
            ++first;
        }
        // The rest of the cover's batch, and every other batch, blends over what is already drawn.
        Blend(true);
        for (; first < b.firstQuad + b.quadCount; first += kQuadsPerChunk) {
            const int count = std::min(kQuadsPerChunk, b.firstQuad + b.quadCount - first);
            DrawQuads(first, count);
        }
    }
}

Bitmap GlRenderer::ReadPixels(int width, int height) const {
    Bitmap out(width, height);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    // GL returns the bottom row first, while the bitmap has its top row first.
    out.FlipVertically();
    // The picture is made fully opaque whatever alpha the framebuffer held.
    for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
    return out;
}

GlOffscreenTarget::~GlOffscreenTarget() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
}

// On success the new framebuffer is left bound, so drawing goes to it until BindScreen. The size
// limit is checked before any GL object is made.
bool GlOffscreenTarget::Create(int width, int height, std::string& error) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
    if (most > 0 && (width > most || height > most)) {
        error = "a " + std::to_string(width) + "x" + std::to_string(height) +
                " picture is larger than this machine's graphics draw (at most " +
                std::to_string(most) + " pixels a side)";
        return false;
    }
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Null data only reserves the storage; its contents are undefined until something is drawn.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "the offscreen framebuffer is incomplete";
        // Goes back to the screen so that later drawing does not land in an unusable target; the
        // destructor frees what was made.
        BindScreen();
        return false;
    }
    return true;
}

void GlOffscreenTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

void GlOffscreenTarget::BindScreen() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
