/*
 * Stands in for a store's review prompt: a request yields a ticket after a delay, and launching
 * with that ticket shows a card of five stars. Callers hold a shared ReviewOperation and see
 * isDone turn true, set by Tick for requests and by CloseCard for launches. Submit, Dismiss and a
 * second launch all end in CloseCard, and Detach finishes whatever is still open, so no caller is
 * left waiting on an operation. State is not locked, so calls belong on the thread that runs Tick.
 */
#include "engine/sdk/SimulatedReviewService.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/INetwork.h"
#include "engine/sdk/Overlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::sdk {

namespace {

constexpr Color kShade{0, 0, 0, 0.55f};
constexpr Color kCard = Color::Hex(0xFFFBF2);
constexpr Color kInk = Color::Hex(0x3A2E22);
constexpr Color kDim = Color::Hex(0x7A6D5E);
constexpr Color kSubmit = Color::Hex(0x3BB273);
constexpr Color kLater = Color::Hex(0xB8AE9E);
constexpr Color kWhite = Color::Hex(0xFFFFFF);
constexpr int kStars = 5;

}  // namespace

namespace {

// An operation that is done from the start, so a caller handles a refusal in the same way as a
// flow that ran.
std::shared_ptr<const ReviewOperation> Finished(ReviewErrorCode error) {
    auto op = std::make_shared<ReviewOperation>();
    op->isDone = true;
    op->error = error;
    return op;
}

}  // namespace

std::shared_ptr<const ReviewOperation> ReviewManager::RequestReviewFlow() {
    return service_ ? service_->RequestReviewFlow() : Finished(ReviewErrorCode::NoStore);
}

std::shared_ptr<const ReviewOperation> ReviewManager::LaunchReviewFlow(const ReviewInfo& info) {
    return service_ ? service_->LaunchReviewFlow(info) : Finished(ReviewErrorCode::NoStore);
}

SimulatedReviewService::~SimulatedReviewService() {
    Detach();
}

void SimulatedReviewService::Attach(Engine& engine) {
    if (engine_ == &engine) return;
    Detach();
    engine_ = &engine;
    network_ = engine.services().network;
    engine.AddSystem(this);
}

void SimulatedReviewService::Detach() {
    if (!engine_) return;
    engine_->RemoveSystem(this);
    engine_ = nullptr;
    network_ = nullptr;
    card_.reset();
    stars_.clear();
    submit_.reset();
    // Flows that were under way end with the engine.
    for (Pending& p : requests_) {
        // Callers still hold these operations, and no Tick will come to finish them, so they are
        // marked done before the list is dropped.
        p.op->isDone = true;
        p.op->error = ReviewErrorCode::InternalError;
    }
    requests_.clear();
    // The launch is done with its error left untouched, unlike the requests above.
    if (launch_) launch_->isDone = true;
    launch_.reset();
    counts_.cardShown = false;
}

std::shared_ptr<const ReviewOperation> SimulatedReviewService::RequestReviewFlow() {
    ++counts_.requests;
    auto op = std::make_shared<ReviewOperation>();
    // The queue and the caller share one operation; Tick fills it in once now_ reaches the due
    // time.
    requests_.push_back({op, now_ + kRequestSeconds});
    return op;
}

std::shared_ptr<const ReviewOperation> SimulatedReviewService::LaunchReviewFlow(
    const ReviewInfo& info) {
    ++counts_.launches;
    const auto it = std::find(issued_.begin(), issued_.end(), info.ticket);
    // An unknown or already used ticket is refused. Without an engine the ticket is not spent and
    // can be launched after Attach.
    if (it == issued_.end() || !engine_) return Finished(ReviewErrorCode::InvalidRequest);
    issued_.erase(it);
    // One card at a time: a second launch ends the first card's flow.
    if (launch_) CloseCard();
    // Made only after CloseCard, which finishes and drops whatever launch_ points to. A card
    // replaced this way is not counted as dismissed.
    launch_ = std::make_shared<ReviewOperation>();
    ShowCard();
    return launch_;
}

void SimulatedReviewService::QueueRequestErrors(const std::vector<ReviewErrorCode>& codes) {
    scripted_.insert(scripted_.end(), codes.begin(), codes.end());
}

void SimulatedReviewService::Tick(const Time& time) {
    now_ += time.unscaledDeltaTime;
    for (size_t i = 0; i < requests_.size();) {
        if (now_ < requests_[i].due) {
            ++i;
            continue;
        }
        // The queue may hold the last reference to this operation, so all writes to it come before
        // the erase below.
        ReviewOperation& op = *requests_[i].op;
        // Being offline comes first and leaves the scripted codes for later requests.
        if (network_ && !network_->IsReachable()) {
            op.error = ReviewErrorCode::NetworkError;
        } else if (!scripted_.empty()) {
            op.error = scripted_.front();
            scripted_.pop_front();
        }
        // Only a request without an error gets a ticket; issued_ remembers it until a launch
        // spends it.
        if (op.error == ReviewErrorCode::NoError) {
            op.result = ReviewInfo{nextTicket_++};
            issued_.push_back(op.result->ticket);
        }
        op.isDone = true;
        requests_.erase(requests_.begin() + std::ptrdiff_t(i));
    }
}

// May be called again to change the rating before Submit. Refuses anything outside 1 to 5, or when
// no card is open.
bool SimulatedReviewService::Choose(int stars) {
    if (!launch_ || stars < 1 || stars > kStars) return false;
    chosen_ = stars;
    // Each star owns two neighbouring images, so i / 2 is its index: with 3 stars chosen, images 0
    // to 5 light up and 6 to 9 go dark.
    for (size_t i = 0; i < stars_.size(); ++i)
        if (Image* s = stars_[i].get()) s->color(int(i / 2) < stars ? kStarOn : kStarOff);
    if (GameObject* b = submit_.get())
        if (auto* button = b->GetComponent<Button>()) button->interactable(true);
    if (GameObject* b = submit_.get())
        if (auto* face = b->GetComponent<Image>()) face->color(kSubmit);
    return true;
}

bool SimulatedReviewService::Submit() {
    if (!launch_ || chosen_ == 0) return false;
    // Recorded before CloseCard, which sets chosen_ back to 0. Beyond kKeptRatings the oldest
    // rating is dropped.
    counts_.submitted.push_back(chosen_);
    if (counts_.submitted.size() > kKeptRatings) counts_.submitted.erase(counts_.submitted.begin());
    CloseCard();
    return true;
}

bool SimulatedReviewService::Dismiss() {
    if (!launch_) return false;
    ++counts_.dismissed;
    CloseCard();
    return true;
}

SimulatedReviewStatus SimulatedReviewService::status() const {
    SimulatedReviewStatus s = counts_;
    s.cardShown = launch_ != nullptr;
    s.stars = launch_ ? chosen_ : 0;
    return s;
}

void SimulatedReviewService::ShowCard() {
    Engine& e = *engine_;
    chosen_ = 0;
    GameObject* root = CreateOverlay(e, kCardName, kShade);
    card_ = root;
    Transform* card =
        OverlayImage(e, root->transform(), "Card", {860, 640}, {0, 0}, kCard)->transform();
    OverlayText(e, card, "Title", "Enjoying Perch?", 64, {800, 90}, {0, 220}, kInk);
    OverlayText(e, card, "Hint", "Rate it on the store", 40, {800, 60}, {0, 140}, kDim);
    stars_.clear();
    // The stars stand 150 apart around the middle, at x from -300 for the first to 300 for the
    // fifth.
    for (int i = 0; i < kStars; ++i) {
        const int stars = i + 1;
        Button* b = OverlayButton(e, card, "Star_" + std::to_string(stars), "", {130, 130},
                                  {float(i - 2) * 150.0f, 10}, Color{1, 1, 1, 0}, kInk,
                                  [this, stars] { Choose(stars); });
        // An eight-pointed star: two squares, one turned by 45 degrees.
        for (int k = 0; k < 2; ++k) {
            Image* half = OverlayImage(e, b->transform(), k ? "Turned" : "Square", {84, 84}, {0, 0},
                                       kStarOff);
            // Leaves the tap to the star's button, whose own face is fully transparent.
            half->raycastTarget(false);
            half->transform()->localEulerAngles({0, 0, k ? 45.0f : 0.0f});
            // Both halves are added one after the other; Choose relies on this order.
            stars_.emplace_back(half);
        }
    }
    OverlayButton(e, card, "BtnLater", "Not now", {340, 110}, {-200, -200}, kLater, kWhite,
                  [this] { Dismiss(); });
    Button* submit = OverlayButton(e, card, "BtnSubmit", "Submit", {340, 110}, {200, -200}, kLater,
                                   kWhite, [this] { Submit(); });
    // Stays disabled, in the grey of the other button, until Choose picks a star.
    submit->interactable(false);
    submit_ = submit->gameObject();
}

// Submitting and dismissing finish the operation alike, so a caller cannot tell from it whether a
// rating was given.
void SimulatedReviewService::CloseCard() {
    if (GameObject* o = card_.get(); o && engine_) {
        o->SetActive(false);
        engine_->Destroy(o);
    }
    card_.reset();
    stars_.clear();
    submit_.reset();
    chosen_ = 0;
    if (launch_) launch_->isDone = true;
    launch_.reset();
}

}  // namespace engine::sdk
