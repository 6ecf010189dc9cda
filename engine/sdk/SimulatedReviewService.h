// The review service the game runs with: our own store-review card. A request
// finishes a moment later with a ticket (offline: NetworkError; a scripted
// error when one is queued); a launch shows a small card over the game (five
// stars, "Submit", "Not now") and finishes when the player closes it. Each
// submitted rating is kept. Scriptable headless: Choose, Submit and Dismiss
// do what the card's buttons do.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/sdk/IReviewService.h"

namespace engine {
class GameObject;
class Image;
class INetwork;
}  // namespace engine

namespace engine::sdk {

struct SimulatedReviewStatus {
    bool cardShown = false;
    int stars = 0;  // chosen on the shown card, 0 before a choice
    int requests = 0, launches = 0;
    std::vector<int> submitted;  // ratings sent, oldest first (the latest 64)
    int dismissed = 0;
};

class SimulatedReviewService final : public IReviewService, public ISystem {
public:
    SimulatedReviewService() = default;
    ~SimulatedReviewService() override;
    SimulatedReviewService(const SimulatedReviewService&) = delete;
    SimulatedReviewService& operator=(const SimulatedReviewService&) = delete;

    void Attach(Engine& engine) override;
    void Detach() override;
    void Tick(const Time& time) override;

    std::shared_ptr<const ReviewOperation> RequestReviewFlow() override;
    std::shared_ptr<const ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override;

    // The next requests end with these errors, in this order.
    void QueueRequestErrors(const std::vector<ReviewErrorCode>& codes);
    // The card's buttons; false when no card shows (or the stars are out of 1 to 5).
    bool Choose(int stars);
    bool Submit();
    bool Dismiss();
    SimulatedReviewStatus status() const;

    static constexpr const char* kCardName = "ReviewCard";
    static constexpr float kRequestSeconds = 0.3f;
    static constexpr size_t kKeptRatings = 64;
    static constexpr Color kStarOn = Color::Hex(0xFFC83D);
    static constexpr Color kStarOff = Color::Hex(0xD5D0C4);

private:
    struct Pending {
        std::shared_ptr<ReviewOperation> op;
        double due = 0;
    };
    void ShowCard();
    void CloseCard();

    Engine* engine_ = nullptr;
    INetwork* network_ = nullptr;
    double now_ = 0;
    int nextTicket_ = 1;
    std::vector<int> issued_;  // tickets given and not yet launched
    std::vector<Pending> requests_;
    std::deque<ReviewErrorCode> scripted_;
    std::shared_ptr<ReviewOperation> launch_;  // the shown card's flow
    Ref<GameObject> card_;
    std::vector<Ref<Image>> stars_;
    Ref<GameObject> submit_;
    int chosen_ = 0;
    SimulatedReviewStatus counts_;
};

}  // namespace engine::sdk
