// Builds a frame's draw list from the scene in drawing order
// (engine/ui/DrawOrder.h: the order the event system hits),
// drawing images, labels and skeleton views through their world transforms.
// The view is the camera's: its centre and the world units its field of
// view shows on this screen. Knows no graphics API.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

class Engine;
class GameObject;
class Image;
class Text;
class Camera;
class Graphic;

class SceneDrawer {
public:
    SceneDrawer(const SpriteAtlas& atlas, const FontAtlas* font) : atlas_(atlas), font_(font) {}

    // Clears `out` and fills it with the frame.
    void Build(Engine& engine, DrawList& out);
    // The view of the scene's camera (or the design view when there is none).
    DrawView ViewOf(Engine& engine);

    // How a label is drawn: where its lines go in its own rectangle's space
    // (the block of its laid-out lines, after any shrinking to fit), how many
    // there are and the font size they are drawn at.
    struct TextFit {
        Rect extent;
        int lines = 0;
        float fontSize = 0;
    };
    // Nothing when the label draws nothing.
    std::optional<TextFit> FitOf(const Text& text) const;
    std::optional<Rect> TextExtent(const Text& text) const;
    // One line of the label at its own font size, in its rectangle's units.
    float LineHeightOf(const Text& text) const;

    // Sprite names images asked for that the atlas does not hold (drawn as
    // plain rectangles of the image's colour).
    const std::set<std::string>& missingSprites() const { return missing_; }

private:
    struct Clip {
        bool on = false;
        Rect rect;
    };
    // What a node hands its children: its world matrix and the clip it draws under.
    struct Node {
        Affine world;
        Clip clip;
    };
    // Draws one node's graphics (its children follow in drawing order).
    Node Visit(GameObject& object, const Node& parent);
    void DrawImage(const Image& image, const Affine& world, const Clip& clip);
    bool LayoutText(const Text& text, std::vector<TextLine>& lines, float& fs) const;
    void DrawText(const Text& text, const Affine& world, const Clip& clip);
    void DrawSkeleton(const Graphic& view, const Affine& world, const Clip& clip);
    void Quad(int frame, const Affine& world, Rect r, float u0, float v0, float u1, float v1,
              std::uint32_t color, const Clip& clip, float field = 0);
    // Whether the quad (corners in order round it) and its clip hold the whole view.
    static bool Covers(const DrawVertex (&q)[4], const Clip& clip, const DrawView& view);

    const SpriteAtlas& atlas_;
    const FontAtlas* font_;
    DrawList* out_ = nullptr;
    Ref<Camera> camera_;
    std::set<std::string> missing_;
    int cover_ = -1;  // the last quad that hides every one before it
};

}  // namespace engine
