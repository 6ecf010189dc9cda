/*
 * Places an attachment's quad by composing its offset and rotation onto the bone's world
 * transform.
 */
#include "engine/skeleton/Attachment.h"

#include <cmath>

#include "engine/skeleton/Skeleton.h"

namespace engine {

std::array<Vec2, 4> AttachmentCorners(const BoneWorld& bone, const Attachment& attachment) {
    const BoneWorld local =
        bone * BoneWorld::TRS(attachment.offset.x, attachment.offset.y, attachment.rotation, 1, 1);
    // The offset is the centre, so a 100 by 100 quad spans ±50.
    const float hw = attachment.size.x / 2, hh = attachment.size.y / 2;
    return {local.Apply({-hw, -hh}), local.Apply({hw, -hh}), local.Apply({hw, hh}),
            local.Apply({-hw, hh})};
}

}  // namespace engine
