/*
 * Collects the parts of a skeleton, finds them by name and checks that they fit together. The Add
 * functions append whatever they are given, and mistakes come to light only when Validate is
 * called. Bones and slots refer to each other, and are keyed by skins and animations, through
 * their position in these lists, so the order of adding is part of the data. The name searches run
 * from the front and return the first exact match.
 */
#include "engine/skeleton/SkeletonData.h"

#include <cmath>
#include <sstream>

namespace engine {

int SkeletonData::AddBone(BoneData bone) {
    bones_.push_back(std::move(bone));
    // The size after appending, less one: the first bone gets 0. Nothing here removes or reorders
    // bones, so the index stays right, but a pointer to an element may not survive the next
    // addition.
    return static_cast<int>(bones_.size()) - 1;
}

int SkeletonData::AddSlot(SlotData slot) {
    slots_.push_back(std::move(slot));
    return static_cast<int>(slots_.size()) - 1;
}

Skin& SkeletonData::AddSkin(std::string name) {
    return skins_.emplace_back(std::move(name));
}

Animation& SkeletonData::AddAnimation(std::string name, float duration) {
    // Appending to a deque leaves existing elements where they are, which is why a caller may go
    // on filling an earlier animation.
    Animation& a = animations_.emplace_back();
    a.name = std::move(name);
    a.duration = duration;
    return a;
}

int SkeletonData::FindBone(std::string_view name) const {
    for (size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].name == name) return static_cast<int>(i);
    return -1;
}

int SkeletonData::FindSlot(std::string_view name) const {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].name == name) return static_cast<int>(i);
    return -1;
}

const Skin* SkeletonData::FindSkin(std::string_view name) const {
    for (const Skin& s : skins_)
        if (s.name() == name) return &s;
    return nullptr;
}

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
    for (const Animation& a : animations_)
        if (a.name == name) return &a;
    return nullptr;
}

namespace {

// Compares each item with those before it and stops at the first match, so each repeat is reported
// once: three bones with the same name give two lines. The work grows with the square of the
// list's length.
template <class List, class Name>
void CheckUnique(std::ostringstream& out, const char* what, const List& list, Name name) {
    for (auto i = list.begin(); i != list.end(); ++i)
        for (auto j = list.begin(); j != i; ++j)
            if (name(*i) == name(*j)) {
                out << what << " \"" << name(*i) << "\" is defined twice\n";
                break;
            }
}

bool Finite(float v) {
    return std::isfinite(v);
}

}  // namespace

// Gathers every problem instead of stopping at the first. Nothing is changed, and indices are only
// compared with the counts, never used to reach an element, so unsound data can be examined.
std::string SkeletonData::Validate() const {
    std::ostringstream out;
    const int boneCount = static_cast<int>(bones_.size());
    const int slotCount = static_cast<int>(slots_.size());
    for (int i = 0; i < boneCount; ++i) {
        const BoneData& b = bones_[static_cast<size_t>(i)];
        // For bone 2 the parents -1, 0 and 1 pass, while 2 (itself) and 3 are reported. This also
        // rules out cycles and lets a skeleton pose its bones in one forward pass.
        if (b.parent < -1 || b.parent >= i)
            out << "bone \"" << b.name << "\": parent " << b.parent << " is not an earlier bone\n";
        if (!Finite(b.x) || !Finite(b.y) || !Finite(b.rotation) || !Finite(b.scaleX) ||
            !Finite(b.scaleY))
            out << "bone \"" << b.name << "\": setup pose is not a finite number\n";
    }
    for (const SlotData& s : slots_)
        if (s.bone < 0 || s.bone >= boneCount)
            out << "slot \"" << s.name << "\": bone " << s.bone << " does not exist\n";
    for (const Skin& skin : skins_)
        for (const Skin::Entry& e : skin.attachments())
            if (e.slot < 0 || e.slot >= slotCount)
                out << "skin \"" << skin.name() << "\": attachment \"" << e.attachment.name
                    << "\" is on slot " << e.slot << ", which does not exist\n";
    for (const Animation& a : animations_) {
        const std::string where = "animation \"" + a.name + "\": ";
        // The finite test is needed beside the sign test, because NaN < 0 is false. A duration of
        // zero is accepted.
        if (!Finite(a.duration) || a.duration < 0)
            out << where << "duration " << a.duration << " is not a length of time\n";
        for (const BoneTimeline& t : a.bones) {
            if (t.bone < 0 || t.bone >= boneCount)
                out << where << "keys bone " << t.bone << ", which does not exist\n";
            // Reported per key, so three bad keys in a timeline add the same line three times.
            for (const BoneKey& k : t.keys)
                if (!Finite(k.time) || !Finite(k.x) || !Finite(k.y))
                    out << where << "a bone key is not a finite number\n";
        }
        for (const SlotColorTimeline& t : a.colors) {
            if (t.slot < 0 || t.slot >= slotCount)
                out << where << "colours slot " << t.slot << ", which does not exist\n";
            for (const ColorKey& k : t.keys)
                if (!Finite(k.time)) out << where << "a colour key time is not a finite number\n";
        }
        for (const SlotAttachmentTimeline& t : a.attachments) {
            if (t.slot < 0 || t.slot >= slotCount)
                out << where << "swaps attachments of slot " << t.slot
                    << ", which does not exist\n";
            for (const AttachmentKey& k : t.keys)
                if (!Finite(k.time))
                    out << where << "an attachment key time is not a finite number\n";
        }
        for (const EventData& e : a.events)
            if (!Finite(e.time)) out << where << "event \"" << e.name << "\" has no finite time\n";
    }
    // A repeated name would hide the later item from the Find functions.
    CheckUnique(out, "bone", bones_, [](const BoneData& b) { return b.name; });
    CheckUnique(out, "slot", slots_, [](const SlotData& s) { return s.name; });
    CheckUnique(out, "skin", skins_, [](const Skin& s) { return s.name(); });
    CheckUnique(out, "animation", animations_, [](const Animation& a) { return a.name; });
    std::string text = out.str();
    // Each problem ends with a newline; the last one is dropped. The guard matters because
    // pop_back on an empty string is undefined.
    if (!text.empty()) text.pop_back();
    return text;
}

}  // namespace engine
