/*
 * Drives the review routines without blocking: each call to RequestReviews queues a request, and
 * Update polls the queue, moves a finished request on to its launch and drops routines that have
 * ended.
 */
#include "game/services/ReviewController.h"

#include "engine/core/Engine.h"

namespace game {

void ReviewController::ShowInAppRate() {
    RequestReviews();
}

void ReviewController::RequestReviews() {
    _reviewManager = std::make_shared<engine::sdk::ReviewManager>(engine().services().review);
    routines_.push_back({_reviewManager->RequestReviewFlow(), nullptr});
}

void ReviewController::Update() {
    for (size_t i = 0; i < routines_.size();) {
        Routine& r = routines_[i];
        bool over = false;
        if (!r.launch) {
            if (r.request->isDone) {
                if (r.request->error != engine::sdk::ReviewErrorCode::NoError ||
                    !r.request->result) {
                    over = true;  // nothing shown, nothing logged
                } else {
                    _playReviewInfo = r.request->result;
                    r.launch = _reviewManager->LaunchReviewFlow(*_playReviewInfo);
                }
            }
        } else if (r.launch->isDone) {
            _playReviewInfo.reset();  // whatever the flow's outcome
            over = true;
        }
        // Erasing shifts the next routine into slot i, so the index advances only when nothing was
        // erased; r must not be used after the erase.
        if (over)
            routines_.erase(routines_.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
}

}  // namespace game
