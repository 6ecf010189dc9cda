/*
 * Spreads clip rendering over calls that each have a time budget. Render first delivers the clips
 * held back in finished_, then steps the front clip until time runs out. A completed clip leaves
 * the queue and goes to the callback, at once or through finished_.
 */
#include "engine/audio/ClipRenderQueue.h"

#include <algorithm>
#include <chrono>

namespace engine::audio {

void ClipRenderQueue::Add(ClipRef clip) {
    if (clip && !clip->ready()) clips_.push_back(std::move(clip));
}

bool ClipRenderQueue::Render(double milliseconds,
                             const std::function<void(const ClipRef&)>& ready) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const Clock::duration budget = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double, std::milli>(milliseconds));
    const Clock::time_point end = start + budget;
    for (; !finished_.empty(); finished_.pop_front())
        if (ready) ready(finished_.front());
    do {
        if (clips_.empty()) break;
        if (!clips_.front()->wanted()) {
            const auto it = std::find_if(clips_.begin(), clips_.end(),
                                         [](const ClipRef& c) { return c->wanted(); });
            // Moves the wanted clip to the front and keeps the others in order: A B C with C
            // wanted becomes C A B.
            if (it != clips_.end()) std::rotate(clips_.begin(), it, it + 1);
        }
        // In a do-while, continue still tests the clock.
        if (!clips_.front()->RenderStep()) continue;
        ClipRef done = std::move(clips_.front());
        clips_.pop_front();
        if (!ready) continue;
        if (Clock::now() - start > budget / 2) {
            finished_.push_back(std::move(done));
            break;
        }
        ready(done);
    } while (Clock::now() < end);
    return !empty();
}

}  // namespace engine::audio
