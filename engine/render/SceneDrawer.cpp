/*
 * Walks the scene and turns pictures, labels and skeleton parts into textured quads in world
 * units, in the order they are painted. Build sets the view and the output list, then
 * WalkDrawOrder calls Visit for the nodes, and each result carries the world matrix and clip on to
 * the children. Images and glyphs go through Quad, which also notes the last quad that hides the
 * whole view; radial fills and skeletons add their quads directly. out_ is set only during Build,
 * while missing_ and camera_ last from frame to frame.
 */
#include "engine/render/SceneDrawer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ScreenFit.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not meet give a size of zero, not a negative one: spans 0 to 10 and 20 to
    // 30 give x0 = 20, x1 = 10 and width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The upright box round the transformed corners. Under rotation it is larger than the rectangle
// itself: a 100 by 100 square turned by 45 degrees gives a box about 141 wide.
Rect WorldBounds(const Affine& world, const Rect& r) {
    const Vec3 c[4] = {world.Apply({r.x, r.y, 0}), world.Apply({r.x + r.width, r.y, 0}),
                       world.Apply({r.x + r.width, r.y + r.height, 0}),
                       world.Apply({r.x, r.y + r.height, 0})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Where a ray from the rectangle's centre at `angle` (radians, clockwise from
// up) leaves the rectangle.
Vec2 EdgePoint(const Rect& r, float angle) {
    const float hw = r.width / 2, hh = r.height / 2;
    const float dx = std::sin(angle), dy = std::cos(angle);
    // tx and ty are the distances along the ray to the side and to the top or bottom; the nearer
    // one is the exit. A ray parallel to a pair of edges gets a huge distance, so the other pair
    // decides: in a 200 by 100 rectangle, angle 0 gives ty = 50, the middle of the top edge.
    const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
    const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
    const float t = std::min(tx, ty);
    return {r.x + hw + dx * t, r.y + hh + dy * t};
}

}  // namespace

DrawView SceneDrawer::ViewOf(Engine& engine) {
    DrawView view;
    // At least one pixel each way, so sizes worked out from these never divide by zero.
    view.pixelWidth = std::max(1, engine.screenWidth());
    view.pixelHeight = std::max(1, engine.screenHeight());
    Camera* cam = camera_.get();
    // The camera is remembered between calls and searched for again only when it is gone or
    // inactive.
    if (!cam || !cam->isActiveAndEnabled()) {
        cam = engine.FindObjectOfType<Camera>();
        camera_ = cam;
    }
    if (cam) {
        view.center = cam->transform()->position().xy();
        view.size = {cam->visibleWidth(), cam->visibleHeight()};
        view.clear = cam->backgroundColor;
    } else {
        view.size = DesignScreen::ViewSize(view.pixelWidth, view.pixelHeight);
    }
    return view;
}

// Assumes a convex quad with its corners in order round it. False is the cautious answer: it only
// costs hidden drawing, while a wrong true would drop quads that show.
bool SceneDrawer::Covers(const DrawVertex (&q)[4], const Clip& clip, const DrawView& view) {
    const Vec2 lo = view.center - view.size * 0.5f, hi = view.center + view.size * 0.5f;
    if (clip.on && (clip.rect.x > lo.x || clip.rect.y > lo.y ||
                    clip.rect.x + clip.rect.width < hi.x || clip.rect.y + clip.rect.height < hi.y))
        return false;
    // A quad shrunk to a point (an image scaled to nothing) has every corner
    // of the view on no side of its edges: it must hold at least the view's area.
    float area = 0;
    // This sum is twice the signed area, and its sign follows the winding, hence the abs and the
    // halving below.
    for (int i = 0; i < 4; ++i) area += q[i].x * q[(i + 1) % 4].y - q[(i + 1) % 4].x * q[i].y;
    if (std::abs(area) / 2 < view.size.x * view.size.y * 0.999f) return false;
    const Vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    for (const Vec2& p : corners) {
        // Inside when on the same side of every edge (either winding); a
        // corner within a hair of an edge counts as on it.
        int sides = 0;
        for (int i = 0; i < 4; ++i) {
            const DrawVertex &a = q[i], &b = q[(i + 1) % 4];
            const float dx = b.x - a.x, dy = b.y - a.y;
            const float cross = dx * (p.y - a.y) - dy * (p.x - a.x);
            // The cross product is the corner's distance from the edge times the edge's length, so
            // scaling by the length makes the tolerance a fixed 0.0001 world units.
            const float hair = 1e-4f * std::sqrt(dx * dx + dy * dy);
            sides |= cross > hair ? 1 : cross < -hair ? 2 : 0;
        }
        // Both bits set means the corner is left of one edge and right of another, which happens
        // only outside a convex quad.
        if (sides == 3) return false;
    }
    return true;
}

void SceneDrawer::Build(Engine& engine, DrawList& out) {
    out.Clear();
    // The view must be known before the walk: Quad tests covers against it and DrawText takes the
    // pixel density from it.
    out.view = ViewOf(engine);
    out_ = &out;
    cover_ = -1;
    WalkDrawOrder(engine, Node{},
                  [this](GameObject& object, const Node& parent) { return Visit(object, parent); });
    // What lies under an opaque picture filling the screen never shows (a
    // loading screen, a video over the board): the GPU is spared drawing it.
    if (cover_ >= 0) {
        out.DropBefore(cover_);
        out.opaqueFirst = true;
    }
    out_ = nullptr;
}

// Draws the node's own graphics under the clip it was given, then returns the matrix and clip for
// its children.
SceneDrawer::Node SceneDrawer::Visit(GameObject& object, const Node& parent) {
    // The local matrix applies first and the parent's after it, so a point goes from the node's
    // space to the parent's and then to the world.
    const Affine world = parent.world * object.transform()->localMatrix();
    Clip clip = parent.clip;
    const ScrollRect* scroll = nullptr;
    for (const auto& c : object.components()) {
        const Component* comp = c.get();
        const Component::DrawRole role = comp->drawRole();
        if (role == Component::DrawRole::None) continue;
        if (role == Component::DrawRole::ScrollView) {
            // Only remembered here: narrowing the clip at once would also cut the node's own
            // graphics that come later in the component list.
            scroll = static_cast<const ScrollRect*>(comp);
            continue;
        }
        const auto* g = static_cast<const Graphic*>(comp);
        if (!g->enabled() || g->color().a <= 0) continue;
        if (role == Component::DrawRole::Image)
            DrawImage(*static_cast<const Image*>(g), world, clip);
        else if (role == Component::DrawRole::Text)
            DrawText(*static_cast<const Text*>(g), world, clip);
        else
            DrawSkeleton(*g, world, clip);
    }
    // A scroll view shows its content only inside its viewport.
    if (scroll) {
        const Transform* view = scroll->viewRect();
        if (view) {
            const Rect r = WorldBounds(view->worldMatrix(), view->rect());
            // Nested scroll views clip to the overlap of their viewports, so an inner one cannot
            // show past an outer one.
            clip.rect = clip.on ? Intersect(clip.rect, r) : r;
            clip.on = true;
        }
    }
    return {world, clip};
}

// Adds one upright piece of a sprite. r is in the node's own space, and u and v are fractions of
// the sprite from its left and bottom edges. A field of 0 marks a picture; glyphs pass a positive
// one.
void SceneDrawer::Quad(int frame, const Affine& world, Rect r, float u0, float v0, float u1,
                       float v1, std::uint32_t color, const Clip& clip, float field) {
    const SpriteFrame& f = atlas_.frame(frame);
    auto corner = [&](float x, float y, float u, float v) {
        // In the atlas v0 is the top row, while v here counts from the bottom, so v = 0 maps to
        // f.v1 and v = 1 to f.v0.
        const Vec3 p = world.Apply({x, y, 0});
        return DrawVertex{p.x,   p.y,  f.u0 + (f.u1 - f.u0) * u, f.v1 + (f.v0 - f.v1) * v,
                          color, field};
    };
    const DrawVertex q[4] = {corner(r.x, r.y, u0, v0), corner(r.x + r.width, r.y, u1, v0),
                             corner(r.x + r.width, r.y + r.height, u1, v1),
                             corner(r.x, r.y + r.height, u0, v1)};
    // The colour's top byte is its alpha. A cover needs full alpha in both sprite and tint, and
    // glyphs are ruled out because their edges are soft. quadCount() is read before AddQuad, so it
    // is the index this quad is about to get; a later cover replaces an earlier one.
    if (f.opaque && field == 0 && (color >> 24) == 255 && Covers(q, clip, out_->view))
        cover_ = out_->quadCount();
    out_->AddQuad(f.page, q, clip.on ? &clip.rect : nullptr);
}

void SceneDrawer::DrawImage(const Image& image, const Affine& world, const Clip& clip) {
    const Transform* t = image.transform();
    Rect r = t->rect();
    // An image without a sprite draws as a plain rectangle in its own colour. One whose sprite is
    // not in the atlas does too, but its name is recorded.
    int frame = atlas_.white();
    if (!image.sprite().empty()) {
        const int found = atlas_.Find(image.sprite());
        if (found == SpriteAtlas::kNone)
            missing_.insert(image.sprite());
        else
            frame = found;
    }
    const SpriteFrame& f = atlas_.frame(frame);
    const std::uint32_t color = DrawList::Pack(image.color());
    if (image.preserveAspect() && f.width > 0 && f.height > 0 && r.width > 0 && r.height > 0) {
        const float aspect = float(f.width) / float(f.height);
        // The rectangle is shrunk along its longer side and centred. A 200 by 100 sprite in a 300
        // by 100 rectangle has aspect 2 against 3, so the width becomes 200 and x moves right by
        // 50.
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) / 2;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) / 2;
            r.height = h;
        }
    }
    switch (image.type()) {
        case Image::Type::Simple: {
            // Only the part of the sprite where something shows is drawn.
            const Rect t{r.x + r.width * f.trimLeft, r.y + r.height * f.trimBottom,
                         r.width * (f.trimRight - f.trimLeft),
                         r.height * (f.trimTop - f.trimBottom)};
            // The rectangle and the texture range are cut by the same fractions, so the visible
            // part lands where it would in the full sprite.
            Quad(frame, world, t, f.trimLeft, f.trimBottom, f.trimRight, f.trimTop, color, clip);
            return;
        }
        case Image::Type::Sliced: {
            const SpriteInfo& in = f.info;
            // Borders are stored in pixels; dividing by the density gives their size in UI units.
            // A density of zero or less counts as 1.
            const float ppu = in.pixelsPerUnit > 0 ? in.pixelsPerUnit : 1;
            float bl = in.borderLeft / ppu, br = in.borderRight / ppu;
            float bb = in.borderBottom / ppu, bt = in.borderTop / ppu;
            // A rectangle smaller than its borders shrinks them evenly.
            const float sx = bl + br > r.width && bl + br > 0 ? r.width / (bl + br) : 1;
            // Borders of 20 and 20 in a side of 30 scale by 0.75 to 15 each, which leaves the
            // middle empty.
            const float sy = bb + bt > r.height && bb + bt > 0 ? r.height / (bb + bt) : 1;
            bl *= sx, br *= sx, bb *= sy, bt *= sy;
            const float xs[4] = {r.x, r.x + bl, r.x + r.width - br, r.x + r.width};
            const float ys[4] = {r.y, r.y + bb, r.y + r.height - bt, r.y + r.height};
            const float fw = float(std::max(1, f.width)), fh = float(std::max(1, f.height));
            // Texture cuts use the unshrunk pixel borders, so a squeezed border still shows the
            // whole of its artwork.
            const float us[4] = {0, in.borderLeft / fw, 1 - in.borderRight / fw, 1};
            const float vs[4] = {0, in.borderBottom / fh, 1 - in.borderTop / fh, 1};
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    const Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
                    // Skips the empty cells that a sprite without some borders, or a fully
                    // squeezed middle, produces.
                    if (cell.width <= 0 || cell.height <= 0) continue;
                    Quad(frame, world, cell, us[i], vs[j], us[i + 1], vs[j + 1], color, clip);
                }
            return;
        }
        case Image::Type::Filled: {
            const float a = image.fillAmount();
            if (a <= 0) return;
            if (image.fillMethod() == Image::FillMethod::Horizontal) {
                // The texture is cut along with the rectangle, so the fill uncovers the picture
                // instead of squeezing it: at 0.25 a width of 200 draws 50 units with the first
                // quarter of the sprite.
                Quad(frame, world, {r.x, r.y, r.width * a, r.height}, 0, 0, a, 1, color, clip);
                return;
            }
            if (image.fillMethod() == Image::FillMethod::Vertical) {
                Quad(frame, world, {r.x, r.y, r.width, r.height * a}, 0, 0, 1, a, color, clip);
                return;
            }
            // Radial: clockwise from the top, as a fan of triangles whose
            // outer edges each lie on one side of the rectangle.
            const float sweep = a * 2 * kPi;
            // The angle from straight up to the top right corner; the other three corners follow
            // by symmetry. In a square it is a quarter of pi, so a half fill has the angles 0,
            // pi/4, 3pi/4 and pi, which make three triangles.
            const float c0 = std::atan2(r.width / 2, r.height / 2);
            std::vector<float> angles{0};
            for (float corner : {c0, kPi - c0, kPi + c0, 2 * kPi - c0})
                if (corner < sweep) angles.push_back(corner);
            angles.push_back(sweep);
            const Vec2 mid = r.center();
            auto uvOf = [&](Vec2 p) {
                return Vec2{r.width > 0 ? (p.x - r.x) / r.width : 0,
                            r.height > 0 ? (p.y - r.y) / r.height : 0};
            };
            for (size_t i = 0; i + 1 < angles.size(); ++i) {
                const Vec2 p0 = EdgePoint(r, angles[i]), p1 = EdgePoint(r, angles[i + 1]);
                // The draw list takes four corners, so the last point is repeated and the quad's
                // second triangle has no area.
                const Vec2 pts[4] = {mid, p0, p1, p1};
                DrawVertex q[4];
                for (int k = 0; k < 4; ++k) {
                    const Vec3 w = world.Apply({pts[k].x, pts[k].y, 0});
                    const Vec2 uv = uvOf(pts[k]);
                    q[k] = {w.x,   w.y, f.u0 + (f.u1 - f.u0) * uv.x, f.v1 + (f.v0 - f.v1) * uv.y,
                            color, 0};
                }
                out_->AddQuad(f.page, q, clip.on ? &clip.rect : nullptr);
            }
            return;
        }
    }
}

// Finds the lines and the font size at which a label is drawn. Line widths and heights are for a
// font size of 1 and are multiplied by the size. False means nothing to draw, and then lines and
// fs must not be used.
bool SceneDrawer::LayoutText(const Text& text, std::vector<TextLine>& lines, float& fs) const {
    if (!font_ || !font_->loaded() || text.text().empty()) return false;
    const Rect r = text.transform()->rect();
    const float design = text.fontSize();
    if (design <= 0 || r.width <= 0) return false;
    const float lh = font_->lineHeight();
    // A label wraps onto as many lines as its rectangle holds before it
    // shrinks: of every count of lines, the one that draws it largest wins
    // (and the fewest lines among equals). What still does not fit shrinks,
    // so a label never spills over its neighbours.
    constexpr int kMostLines = 6;
    const bool breaks = text.text().find('\n') != std::string::npos;
    fs = 0;
    for (int n = 1; n <= kMostLines; ++n) {
        float size = design;
        // Start from the largest size at which n lines fit the height. With height 60 and line
        // height 1.2, two lines allow 25. A rectangle without height sets no such limit.
        if (r.height > 0) size = std::min(size, r.height / (float(n) * lh));
        std::vector<TextLine> laid =
            font_->Layout(text.text(), n > 1 || breaks ? r.width / size : 0);
        float widest = 0;
        for (const TextLine& l : laid) widest = std::max(widest, l.width);
        // Layout can still return a line wider than the rectangle or more than n lines, so the
        // size is cut again by what was really laid out.
        if (widest * size > r.width) size = r.width / widest;
        if (r.height > 0 && float(laid.size()) * lh * size > r.height)
            size = r.height / (float(laid.size()) * lh);
        // The margin of a tenth of a percent keeps rounding from letting a larger line count win a
        // tie.
        if (size > fs * 1.001f) {
            fs = size;
            lines = std::move(laid);
        }
        if (size >= design) break;  // nothing draws it larger than its own size
    }
    return fs > 0;
}

// Repeats DrawText's placement without drawing. The extent is as wide as the widest line, so
// shorter lines lie inside it.
std::optional<SceneDrawer::TextFit> SceneDrawer::FitOf(const Text& text) const {
    std::vector<TextLine> lines;
    float fs = 0;
    if (!LayoutText(text, lines, fs)) return std::nullopt;
    const Rect r = text.transform()->rect();
    const float lh = font_->lineHeight();
    float widest = 0;
    for (const TextLine& l : lines) widest = std::max(widest, l.width);
    const float blockH = float(lines.size()) * lh * fs, w = widest * fs;
    float x = r.x;
    if (text.alignment() == Text::Align::Center) x = r.x + (r.width - w) / 2;
    if (text.alignment() == Text::Align::Right) x = r.x + r.width - w;
    return TextFit{Rect{x, r.y + r.height / 2 - blockH / 2, w, blockH}, int(lines.size()), fs};
}

std::optional<Rect> SceneDrawer::TextExtent(const Text& text) const {
    const std::optional<TextFit> fit = FitOf(text);
    if (!fit) return std::nullopt;
    return fit->extent;
}

float SceneDrawer::LineHeightOf(const Text& text) const {
    // Uses the label's own size, before any shrinking, and gives 0 while no font is loaded.
    return font_ && font_->loaded() ? font_->lineHeight() * text.fontSize() : 0;
}

void SceneDrawer::DrawText(const Text& text, const Affine& world, const Clip& clip) {
    std::vector<TextLine> lines;
    float fs = 0;
    if (!LayoutText(text, lines, fs)) return;
    const Rect r = text.transform()->rect();
    const float lh = font_->lineHeight();

    // The soft edge spans about one screen pixel at this size.
    const float uiScale =
        std::sqrt(std::fabs(world.m[0][0] * world.m[1][1] - world.m[0][1] * world.m[1][0]));
    const float pxPerEm = std::max(1e-3f, fs * uiScale * out_->view.pixelsPerWorldUnit());
    const float field =
        std::clamp(0.5f * FontAtlas::kFieldPerTexel * FontAtlas::kBakeSize / pxPerEm, 0.01f, 0.5f);
    // The lower clamp above keeps field over zero, which is how Quad and the fragment shader tell
    // glyphs from pictures.
    const std::uint32_t color = DrawList::Pack(text.color());

    const float blockH = float(lines.size()) * lh * fs;
    // y runs upwards, so the block starts at its top edge and each line steps down from there.
    float lineTop = r.y + r.height / 2 + blockH / 2;
    const float asc = font_->ascent(), desc = font_->descent();
    for (const TextLine& line : lines) {
        // The space a line has beyond ascent plus descent is split evenly above and below. With
        // line height 1.2, ascent 0.8 and descent 0.2, the baseline lies 0.9 of the font size
        // below the line's top.
        const float baseline = lineTop - ((lh - (asc + desc)) / 2 + asc) * fs;
        float x = r.x;
        if (text.alignment() == Text::Align::Center) x = r.x + (r.width - line.width * fs) / 2;
        if (text.alignment() == Text::Align::Right) x = r.x + r.width - line.width * fs;
        for (std::uint32_t cp : line.codepoints) {
            const Glyph& g = font_->glyph(cp);
            // A glyph without a picture draws nothing but still advances the pen.
            if (g.frame != SpriteAtlas::kNone) {
                const Rect q{x + g.left * fs, baseline + (g.top - g.height) * fs, g.width * fs,
                             g.height * fs};
                Quad(g.frame, world, q, 0, 0, 1, 1, color, clip, field);
            }
            x += g.advance * fs;
        }
        lineTop -= lh * fs;
    }
}

void SceneDrawer::DrawSkeleton(const Graphic& graphic, const Affine& world, const Clip& clip) {
    // Visit sends here every drawing role that is not an image, a text or a scroll view, so the
    // type is checked at run time.
    const auto* view = dynamic_cast<const SkeletonGraphic*>(&graphic);
    if (!view) return;
    view->ForEachDrawn([&](const Slot&, const Attachment& a, const BoneWorld& bone, Color c) {
        if (c.a <= 0) return;
        int frame = atlas_.white();
        if (!a.sprite.empty()) {
            const int found = atlas_.Find(a.sprite);
            if (found == SpriteAtlas::kNone)
                missing_.insert(a.sprite);
            else
                frame = found;
        }
        const SpriteFrame& f = atlas_.frame(frame);
        const std::array<Vec2, 4> p = AttachmentCorners(bone, a);
        // Texture corners run bottom left, bottom right, top right, top left, and are paired by
        // index with the corners from AttachmentCorners.
        const float us[4] = {f.u0, f.u1, f.u1, f.u0};
        const float vs[4] = {f.v1, f.v1, f.v0, f.v0};
        const std::uint32_t color = DrawList::Pack(c);
        DrawVertex q[4];
        for (int k = 0; k < 4; ++k) {
            // The bone has already placed the corners in the graphic's own space; world carries
            // them on from there.
            const Vec3 w = world.Apply({p[size_t(k)].x, p[size_t(k)].y, 0});
            q[k] = {w.x, w.y, us[k], vs[k], color, 0};
        }
        out_->AddQuad(f.page, q, clip.on ? &clip.rect : nullptr);
    });
}

}  // namespace engine
