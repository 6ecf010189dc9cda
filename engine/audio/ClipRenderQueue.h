// Clips waiting for their samples on a thread that also draws frames (the
// page has no other): each call renders steps of the clips, in the order
// they were added (a clip asked for before it was ready first), for about as
// long as it is given, so no frame waits for a whole clip. At least one step
// runs per call, so the queue always moves. A clip finished with less than
// half the call's time left is handed on at the start of the next call (the
// page readies it on its device then, which takes a few milliseconds).
#pragma once

#include <cstddef>
#include <deque>
#include <functional>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

class ClipRenderQueue {
public:
    void Add(ClipRef clip);
    // Renders steps until `milliseconds` have passed, handing each clip
    // that becomes ready to `ready` (may be empty); true while clips are
    // left, or one still waits to be handed on.
    bool Render(double milliseconds, const std::function<void(const ClipRef&)>& ready = {});
    bool empty() const { return clips_.empty() && finished_.empty(); }
    std::size_t size() const { return clips_.size(); }

private:
    std::deque<ClipRef> clips_;
    std::deque<ClipRef> finished_;  // ready, to be handed on at the next call
};

}  // namespace engine::audio
