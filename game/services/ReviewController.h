// The store's in-app review, asked from the rating popup: a routine that runs
// over several frames on this controller. It creates a review manager and
// requests a review flow; when the request succeeds, it keeps the ticket and
// launches the flow with it, waits until the flow has ended, and lets the
// ticket go. A failed request ends the routine quietly.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/sdk/IReviewService.h"
#include "game/core/Singleton.h"

namespace game {

class ReviewController final : public Singleton<ReviewController> {
public:
    void Update() override;

    // Starts RequestReviews; a press during a running routine starts a second one.
    void ShowInAppRate();
    void RequestReviews();
    // Routines still waiting for the review service.
    int running() const { return int(routines_.size()); }

    std::shared_ptr<engine::sdk::ReviewManager> _reviewManager;
    // The ticket of the flow being launched; empty otherwise.
    std::optional<engine::sdk::ReviewInfo> _playReviewInfo;

private:
    struct Routine {
        std::shared_ptr<const engine::sdk::ReviewOperation> request, launch;
    };
    std::vector<Routine> routines_;
};

}  // namespace game
