// One posed instance of a skeleton: its bones' local transforms (set by the
// setup pose and by animations) and their world transforms, its slots with
// the attachment and colour each shows, and the skin it wears.
//
// Skeleton space: UI units, y up, origin at the skeleton view's pivot.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class ILog;

// A 2D affine transform: p' = (a·x + b·y + x0, c·x + d·y + y0).
struct BoneWorld {
    float a = 1, b = 0, c = 0, d = 1;
    float x = 0, y = 0;

    Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + x, c * p.x + d * p.y + y}; }
    BoneWorld operator*(const BoneWorld& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d,     c * o.a + d * o.c,
                c * o.b + d * o.d, a * o.x + b * o.y + x, c * o.x + d * o.y + y};
    }
    // Translation, then rotation (degrees), then scale.
    static BoneWorld TRS(float x, float y, float rotation, float scaleX, float scaleY);
};

struct Bone {
    const BoneData* data = nullptr;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    BoneWorld world;

    void SetToSetupPose();
};

struct Slot {
    const SlotData* data = nullptr;
    int index = 0;
    int bone = 0;  // -1 when the data names no such bone: never drawn
    Color color{};
    std::string attachmentName;  // empty: shows nothing
    const Attachment* attachment = nullptr;
};

class Skeleton {
public:
    // `log` (optional) hears about unknown skins and attachments.
    explicit Skeleton(std::shared_ptr<const SkeletonData> data, ILog* log = nullptr);

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& dataPtr() const { return data_; }
    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    // Slot indices, first drawn first.
    const std::vector<int>& drawOrder() const { return drawOrder_; }
    const Skin* skin() const { return skin_; }

    // Wears the named skin: slots showing an attachment switch to the new
    // skin's attachment of the same name, and slots the old or new skin
    // colours take their setup colour. "" wears no skin (only "default").
    // An unknown name is logged and changes nothing (returns false).
    bool SetSkin(std::string_view name);
    void SetSkin(const Skin* skin);

    void SetToSetupPose();
    void SetBonesToSetupPose();
    // Setup colour and setup attachment of every slot, through the skin.
    void SetSlotsToSetupPose();
    void SetSlotToSetupPose(int slot);

    // The attachment a slot shows under `name`: the skin's, else the default skin's.
    const Attachment* GetAttachment(int slot, std::string_view name) const;
    // Shows the named attachment on the named slot ("" shows nothing); false
    // (and a log line) when the slot or the attachment is unknown.
    bool SetAttachment(std::string_view slot, std::string_view attachment);
    void SetAttachment(int slot, std::string_view attachment);

    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);

    // World transforms of every bone from the local ones, parents first. The
    // skeleton's own placement (x, y, scaleX, scaleY) applies to the roots.
    void UpdateWorldTransform();

    // fn(slot, attachment, boneWorld, colour) for every slot that shows an
    // attachment, in draw order; colour = skeleton × slot × attachment colour.
    template <class F>
    void ForEachDrawn(F&& fn, Color tint = {}) const {
        for (int i : drawOrder_) {
            const Slot& s = slots_[static_cast<size_t>(i)];
            if (!s.attachment || s.bone < 0) continue;
            const Bone& b = bones_[static_cast<size_t>(s.bone)];
            fn(s, *s.attachment, b.world,
               Multiply(Multiply(Multiply(tint, color), s.color), s.attachment->color));
        }
    }
    static Color Multiply(Color p, Color q) { return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a}; }

    float x = 0, y = 0, scaleX = 1, scaleY = 1;
    Color color{};

private:
    Color SetupColor(int slot) const;

    std::shared_ptr<const SkeletonData> data_;
    ILog* log_ = nullptr;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<int> drawOrder_;
    const Skin* skin_ = nullptr;
};

}  // namespace engine
