/*
 * Builds an animation's timelines through chained calls, putting keys and events in the time order
 * that playback's binary searches and early exits depend on. Bone and slot indices are stored
 * unchecked, and duration is left for the caller to set.
 */
#include "engine/skeleton/Animation.h"

#include <algorithm>

namespace engine {

namespace {

// The sort is stable, so keys with equal times keep the order given; playback then takes the last
// of them from that time on.
template <class Key>
std::vector<Key> Sorted(std::vector<Key> keys) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
    return keys;
}

}  // namespace

Animation& Animation::Translate(int bone, std::vector<BoneKey> keys) {
    bones.push_back({bone, BoneTimeline::Type::Translate, Sorted(std::move(keys))});
    return *this;
}

Animation& Animation::Rotate(int bone, std::vector<BoneKey> keys) {
    bones.push_back({bone, BoneTimeline::Type::Rotate, Sorted(std::move(keys))});
    return *this;
}

Animation& Animation::Scale(int bone, std::vector<BoneKey> keys) {
    bones.push_back({bone, BoneTimeline::Type::Scale, Sorted(std::move(keys))});
    return *this;
}

Animation& Animation::SlotColor(int slot, std::vector<ColorKey> keys) {
    colors.push_back({slot, Sorted(std::move(keys))});
    return *this;
}

Animation& Animation::SlotAttachment(int slot, std::vector<AttachmentKey> keys) {
    attachments.push_back({slot, Sorted(std::move(keys))});
    return *this;
}

Animation& Animation::AddEvent(std::string eventName, float time, int intValue, float floatValue,
                               std::string stringValue) {
    EventData e{std::move(eventName), time, intValue, floatValue, std::move(stringValue)};
    // Inserts after events of the same time, so they fire in the order added: a new 0.5 among 0.2,
    // 0.5, 0.9 goes to index 2.
    auto at = std::upper_bound(events.begin(), events.end(), time,
                               [](float t, const EventData& x) { return t < x.time; });
    events.insert(at, std::move(e));
    return *this;
}

}  // namespace engine
