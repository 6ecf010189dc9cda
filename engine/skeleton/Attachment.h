// What a slot shows: a named image region placed relative to its bone. It is
// plain data; the renderer draws `sprite` (or a plain rectangle when it is
// empty) as a quad of `size`, centred at `offset` in the bone's space,
// turned by `rotation` and tinted by `color`.
#pragma once

#include <array>
#include <string>

#include "engine/core/Math.h"

namespace engine {

struct BoneWorld;

struct Attachment {
    std::string name;    // the name slots and skins know it by ("body", "wing_up")
    std::string sprite;  // the sprite in the game's atlas; empty: a plain rectangle
    Vec2 offset{};       // centre, in the bone's space
    Vec2 size{100, 100};
    float rotation = 0;  // degrees, counter-clockwise, relative to the bone
    Color color{};       // tint
};

// The four corners of the attachment's quad in skeleton space, for a bone
// world transform: lower-left, lower-right, upper-right, upper-left.
std::array<Vec2, 4> AttachmentCorners(const BoneWorld& bone, const Attachment& attachment);

}  // namespace engine
