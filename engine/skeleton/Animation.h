// A named animation: keyframed bone transforms (translate, rotate, scale,
// each relative to the bone's setup pose), slot colour and attachment keys,
// and user events at given times. Keys are kept sorted by time; between two
// keys a value moves linearly, or holds until the next key when the earlier
// key is stepped. Before the first key the first value holds, after the last
// the last one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class CurveType : std::uint8_t { Linear, Stepped };

// Translate: (x, y) added to the setup position. Rotate: x degrees added to
// the setup rotation (y unused). Scale: (x, y) multiplying the setup scale.
struct BoneKey {
    float time = 0;
    float x = 0;
    float y = 0;
    CurveType curve = CurveType::Linear;
};

struct BoneTimeline {
    enum class Type : std::uint8_t { Translate, Rotate, Scale };
    int bone = 0;
    Type type = Type::Translate;
    std::vector<BoneKey> keys;
};

struct ColorKey {
    float time = 0;
    Color color{};
    CurveType curve = CurveType::Linear;
};

struct SlotColorTimeline {
    int slot = 0;
    std::vector<ColorKey> keys;
};

// Shows the named attachment from `time` on; an empty name shows nothing.
struct AttachmentKey {
    float time = 0;
    std::string attachment;
};

struct SlotAttachmentTimeline {
    int slot = 0;
    std::vector<AttachmentKey> keys;
};

// A user event the animation raises when its time passes `time`.
struct EventData {
    std::string name;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct Animation {
    std::string name;
    float duration = 0;  // seconds of one pass
    std::vector<BoneTimeline> bones;
    std::vector<SlotColorTimeline> colors;
    std::vector<SlotAttachmentTimeline> attachments;
    std::vector<EventData> events;  // sorted by time

    // Builders; each sorts its keys by time.
    Animation& Translate(int bone, std::vector<BoneKey> keys);
    Animation& Rotate(int bone, std::vector<BoneKey> keys);
    Animation& Scale(int bone, std::vector<BoneKey> keys);
    Animation& SlotColor(int slot, std::vector<ColorKey> keys);
    Animation& SlotAttachment(int slot, std::vector<AttachmentKey> keys);
    Animation& AddEvent(std::string eventName, float time, int intValue = 0, float floatValue = 0,
                        std::string stringValue = {});
};

}  // namespace engine
