// One sample of the pointer (a mouse button or a finger) in framebuffer
// pixels, origin at the top left: what every window backend queues up for
// the frame to hand to the event system.
#pragma once

namespace engine {

struct PointerSample {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Move;
    float x = 0, y = 0;  // framebuffer pixels
};

}  // namespace engine
