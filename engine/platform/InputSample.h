// What the player did since the last frame, as every window backend queues it
// up for the frame to hand to the event system: the pointer (a mouse button
// or a finger) in framebuffer pixels, origin at the top left, and the keys
// for a text field.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct PointerSample {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Move;
    float x = 0, y = 0;  // framebuffer pixels
};

// A key for a text field: typed text (UTF-8), or a backspace or enter.
struct KeySample {
    enum class Kind { Text, Backspace, Enter };
    Kind kind = Kind::Text;
    std::string text;
};

// One frame's input: the keys, then the pointer, each in the order they came.
struct InputSamples {
    std::vector<KeySample> keys;
    std::vector<PointerSample> pointer;
};

}  // namespace engine
