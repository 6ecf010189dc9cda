/*
 * Holds the pose of one skeleton and works out what each slot shows. The constructor copies the
 * setup values out of the shared data and computes the world transforms once; after that, a change
 * to a bone's local values or to the skeleton's placement reaches the world transforms only
 * through UpdateWorldTransform. Each slot stores its attachment's name beside the pointer found
 * for it, so a change of skin can look the name up again. Attachments and setup colours come from
 * the worn skin first, then from the default skin.
 */
#include "engine/skeleton/Skeleton.h"

#include <cmath>

#include "engine/platform/ILog.h"

namespace engine {

// The first column is the rotated x axis times scaleX, the second the rotated y axis times scaleY.
// At 90 degrees with scaleX 2, the point (1, 0) lands about (0, 2) from the translation.
BoneWorld BoneWorld::TRS(float x, float y, float rotation, float scaleX, float scaleY) {
    const float r = rotation * kDeg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * scaleX, -sn * scaleY, sn * scaleX, cs * scaleY, x, y};
}

void Bone::SetToSetupPose() {
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
}

namespace {

// Stands in for null data, so data_ can be dereferenced everywhere; such a skeleton has no bones
// or slots.
const std::shared_ptr<const SkeletonData>& EmptyData() {
    static const std::shared_ptr<const SkeletonData> empty = std::make_shared<SkeletonData>();
    return empty;
}

}  // namespace

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data, ILog* log)
    : data_(data ? std::move(data) : EmptyData()), log_(log) {
    const auto& boneData = data_->bones();
    const int boneCount = static_cast<int>(boneData.size());
    bones_.resize(boneData.size());
    for (int i = 0; i < boneCount; ++i) {
        Bone& b = bones_[static_cast<size_t>(i)];
        // Points into the vector inside data_, which this skeleton keeps alive. Adding bones to
        // that data later could move the elements and leave this dangling.
        b.data = &boneData[static_cast<size_t>(i)];
        // A parent that is not an earlier bone cannot be posed first: a root then.
        b.parent = b.data->parent >= 0 && b.data->parent < i ? b.data->parent : -1;
    }
    const auto& slotData = data_->slots();
    slots_.resize(slotData.size());
    drawOrder_.resize(slotData.size());
    for (size_t i = 0; i < slotData.size(); ++i) {
        Slot& s = slots_[i];
        s.data = &slotData[i];
        s.index = static_cast<int>(i);
        s.bone = s.data->bone >= 0 && s.data->bone < boneCount ? s.data->bone : -1;
        drawOrder_[i] = static_cast<int>(i);
    }
    // The order matters: the world transforms are computed from the local values that the setup
    // pose fills in.
    SetToSetupPose();
    UpdateWorldTransform();
}

bool Skeleton::SetSkin(std::string_view name) {
    if (name.empty()) {
        SetSkin(static_cast<const Skin*>(nullptr));
        return true;
    }
    const Skin* skin = data_->FindSkin(name);
    if (!skin) {
        LogTo(log_, LogLevel::Error, "Skeleton: no skin named \"" + std::string(name) + "\"");
        return false;
    }
    SetSkin(skin);
    return true;
}

// The skin is held as a bare pointer and must stay alive while worn. skin_ is assigned before the
// loop because GetAttachment and SetupColor read it.
void Skeleton::SetSkin(const Skin* skin) {
    const Skin* old = skin_;
    skin_ = skin;
    for (Slot& s : slots_) {
        // If neither the new skin nor the default one has the name, the slot shows nothing but
        // keeps the name, so a later skin can bring the attachment back.
        if (!s.attachmentName.empty()) s.attachment = GetAttachment(s.index, s.attachmentName);
        // A slot that neither skin colours keeps its current colour, including one set by hand. If
        // only the old skin coloured it, the slot falls back to the default skin's colour or its
        // own setup colour.
        const bool coloured =
            (old && old->GetSlotColor(s.index)) || (skin && skin->GetSlotColor(s.index));
        if (coloured) s.color = SetupColor(s.index);
    }
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& b : bones_) b.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
    for (size_t i = 0; i < slots_.size(); ++i) {
        drawOrder_[i] = static_cast<int>(i);
        SetSlotToSetupPose(static_cast<int>(i));
    }
}

void Skeleton::SetSlotToSetupPose(int slot) {
    if (slot < 0 || slot >= static_cast<int>(slots_.size())) return;
    Slot& s = slots_[static_cast<size_t>(slot)];
    s.color = SetupColor(slot);
    SetAttachment(slot, s.data->attachment);
}

// Expects a valid slot, since the last fallback indexes without a check.
Color Skeleton::SetupColor(int slot) const {
    if (skin_)
        if (auto c = skin_->GetSlotColor(slot)) return *c;
    if (const Skin* d = data_->defaultSkin())
        if (auto c = d->GetSlotColor(slot)) return *c;
    return data_->slots()[static_cast<size_t>(slot)].color;
}

const Attachment* Skeleton::GetAttachment(int slot, std::string_view name) const {
    if (name.empty()) return nullptr;
    if (skin_)
        if (const Attachment* a = skin_->GetAttachment(slot, name)) return a;
    if (const Skin* d = data_->defaultSkin()) return d->GetAttachment(slot, name);
    return nullptr;
}

void Skeleton::SetAttachment(int slot, std::string_view attachment) {
    if (slot < 0 || slot >= static_cast<int>(slots_.size())) return;
    Slot& s = slots_[static_cast<size_t>(slot)];
    // The name is stored even when no skin has it; the pointer is looked up again even when the
    // name is unchanged, as the skin may differ.
    if (s.attachmentName != attachment) s.attachmentName = attachment;
    s.attachment = GetAttachment(slot, attachment);
}

bool Skeleton::SetAttachment(std::string_view slot, std::string_view attachment) {
    const int index = data_->FindSlot(slot);
    if (index < 0) {
        LogTo(log_, LogLevel::Error, "Skeleton: no slot named \"" + std::string(slot) + "\"");
        return false;
    }
    SetAttachment(index, attachment);
    // The slot has already been changed here: a false return for an unknown attachment means it
    // now shows nothing, not what it showed before.
    if (!attachment.empty() && !slots_[static_cast<size_t>(index)].attachment) {
        LogTo(log_, LogLevel::Error,
              "Skeleton: slot \"" + std::string(slot) + "\" has no attachment \"" +
                  std::string(attachment) + "\"");
        return false;
    }
    return true;
}

Bone* Skeleton::FindBone(std::string_view name) {
    const int i = data_->FindBone(name);
    // Bones are stored in the same order as in the data, so the data's index fits here too.
    return i < 0 ? nullptr : &bones_[static_cast<size_t>(i)];
}

Slot* Skeleton::FindSlot(std::string_view name) {
    const int i = data_->FindSlot(name);
    return i < 0 ? nullptr : &slots_[static_cast<size_t>(i)];
}

void Skeleton::UpdateWorldTransform() {
    const BoneWorld root = BoneWorld::TRS(x, y, 0, scaleX, scaleY);
    // One forward pass is enough because a parent's index is always lower than its child's. With
    // the skeleton at x 100, a root at 20 and its child at 5, unrotated and unscaled, the world x
    // values are 120 and 125.
    for (Bone& b : bones_) {
        const BoneWorld local = BoneWorld::TRS(b.x, b.y, b.rotation, b.scaleX, b.scaleY);
        b.world = (b.parent < 0 ? root : bones_[static_cast<size_t>(b.parent)].world) * local;
    }
}

}  // namespace engine
