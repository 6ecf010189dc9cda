// The store's in-app review service as the game sees it: a review manager
// requests a review flow, which ends with a review-info ticket or an error
// code, and launches the flow with that ticket. Both answer an operation that
// the caller polls frame by frame; the service finishes it on the main thread.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/EngineService.h"

namespace engine::sdk {

enum class ReviewErrorCode {
    NoError,
    NoStore,         // no store on this device to review in
    NetworkError,    // the store could not be reached
    InvalidRequest,  // a launch with a ticket the service did not give, or gave before
    InternalError,
};

// The ticket of one review flow.
struct ReviewInfo {
    int ticket = 0;
};

// An answer that comes later: done once the service has finished it.
struct ReviewOperation {
    bool isDone = false;
    ReviewErrorCode error = ReviewErrorCode::NoError;
    std::optional<ReviewInfo> result;  // a request's ticket, when it succeeded
};

class IReviewService : public IEngineService {
public:
    virtual std::shared_ptr<const ReviewOperation> RequestReviewFlow() = 0;
    virtual std::shared_ptr<const ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

// What the game creates for each review: the service's two calls, or, where
// there is no review service, operations that end at once with NoStore.
class ReviewManager {
public:
    explicit ReviewManager(IReviewService* service) : service_(service) {}
    std::shared_ptr<const ReviewOperation> RequestReviewFlow();
    std::shared_ptr<const ReviewOperation> LaunchReviewFlow(const ReviewInfo& info);

private:
    IReviewService* service_;
};

}  // namespace engine::sdk
