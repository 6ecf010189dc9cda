// The store-review routine over our own review service, and the store and
// social-network links, headless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/IPackageHost.h"
#include "engine/sdk/SimulatedReviewService.h"
#include "game/services/ReviewController.h"
#include "game/util/CUtils.h"
#include "tests/game/GameFixture.h"

namespace {

using engine::sdk::ReviewErrorCode;
using perch_test::GameFixture;

game::ReviewController& Review() {
    // Looks the controller up on each call and dereferences it at once, so a test must have
    // started its game before using this.
    return *game::ReviewController::Instance();
}

TEST(ReviewControllerTest, ARequestThenLaunchesTheStoreCardUntilThePlayerClosesIt) {
    GameFixture game;
    game.Start();
    engine::sdk::SimulatedReviewService& service = game.services().review;
    Review().ShowInAppRate();
    EXPECT_FALSE(service.status().cardShown) << "the request takes a moment";
    // Half a second of game time is enough for the request to come back and the card to open.
    game.Seconds(0.5f);
    ASSERT_TRUE(service.status().cardShown);
    ASSERT_TRUE(Review()._playReviewInfo.has_value());
    engine::GameObject* card = game.engine().Find("ReviewCard/Card");
    ASSERT_TRUE(card && card->activeInHierarchy());
    // The player taps the fifth star, then "Submit", as a finger does.
    game.Tap("ReviewCard/Card/Star_5");
    // Tapping a star only selects the rating; it is recorded as submitted after the button is
    // tapped.
    EXPECT_EQ(service.status().stars, 5);
    game.Tap("ReviewCard/Card/BtnSubmit");
    game.Frames(2);
    EXPECT_FALSE(service.status().cardShown);
    // Comparing the whole list shows that one rating was sent, and sent once.
    EXPECT_EQ(service.status().submitted, std::vector<int>{5});
    EXPECT_FALSE(Review()._playReviewInfo.has_value()) << "the ticket goes with the flow";
    EXPECT_EQ(Review().running(), 0);
    EXPECT_FALSE(game.engine().Find("ReviewCard"));
}

TEST(ReviewControllerTest, AFailedRequestLaunchesNothing) {
    GameFixture game;
    game.Start();
    engine::sdk::SimulatedReviewService& service = game.services().review;
    // The error is queued before the call that is to meet it. The second half of the test queues
    // none, so there the refusal has to come from the lost connection.
    service.QueueRequestErrors({ReviewErrorCode::NoStore});
    Review().ShowInAppRate();
    game.Seconds(1);
    EXPECT_EQ(service.status().launches, 0);
    EXPECT_FALSE(service.status().cardShown);
    EXPECT_FALSE(Review()._playReviewInfo.has_value());
    // A failed request must also end the routine, not leave it waiting for a card that will not
    // open.
    EXPECT_EQ(Review().running(), 0);
    // Offline, the request fails the same way.
    game.services().network.reachable(false);
    Review().ShowInAppRate();
    game.Seconds(1);
    // The launch count runs over the whole test, so zero here covers both attempts.
    EXPECT_EQ(service.status().launches, 0);
}

TEST(ReviewControllerTest, NotNowClosesTheCardWithoutARating) {
    GameFixture game;
    game.Start();
    Review().ShowInAppRate();
    game.Seconds(0.5f);
    game.Tap("ReviewCard/Card/BtnSubmit");  // not pressable before a star is chosen
    // The early tap on Submit must leave the card open, otherwise the tap on BtnLater would have
    // nothing to close.
    EXPECT_TRUE(game.services().review.status().cardShown);
    game.Tap("ReviewCard/Card/BtnLater");
    game.Frames(2);
    EXPECT_FALSE(game.services().review.status().cardShown);
    EXPECT_TRUE(game.services().review.status().submitted.empty());
    EXPECT_EQ(game.services().review.status().dismissed, 1);
}

// A package list the test fills by hand. The names are public so that they can change after the
// host has been handed to the engine, and PackageName does no range check, so the index must stay
// below the count.
class Packages final : public engine::IPackageHost {
public:
    std::vector<std::string> names;
    int InstalledPackageCount() const override { return int(names.size()); }
    std::string PackageName(int index) const override { return names[size_t(index)]; }
};

TEST(StoreLinksTest, TheStorePageAndTheSocialPageOpenFromTheSettings) {
    GameFixture game;
    game.Start();
    // The opener records the requests in order, so each later check counts up from the ones before
    // it.
    engine::RecordingLinkOpener& links = game.services().links;
    game::CUtils::OpenStore("com.Quillmere.sorting.games");
    ASSERT_EQ(links.requests().size(), 1u);
    EXPECT_EQ(links.requests()[0].url,
              "https://play.google.com/store/apps/details?id=com.Quillmere.sorting.games");
    // Without a host that lists apps, the page opens on the web, and the mark is written.
    EXPECT_FALSE(game::CUtils::CheckPackageAppIsPresent("com.facebook.katana"));
    // The space becomes %20 in the address, while the liked mark is looked up below under the name
    // as given.
    game::CUtils::LikeFacebookPage("perch page");
    ASSERT_EQ(links.requests().size(), 2u);
    EXPECT_EQ(links.requests()[1].url, "https://www.facebook.com/perch%20page");
    EXPECT_TRUE(game::CUtils::IsLikedFbPage("perch page"));
}

TEST(StoreLinksTest, AHostWithTheNetworksAppOpensThePageInIt) {
    GameFixture game;
    game.Start();
    Packages host;
    // The engine gets a plain pointer to a local object, which this test must take back before it
    // ends.
    game.engine().services().packages = &host;
    EXPECT_FALSE(game::CUtils::CheckPackageAppIsPresent("com.facebook.katana")) << "empty list";
    host.names = {"org.example.notes", "com.facebook.katana"};
    EXPECT_TRUE(game::CUtils::CheckPackageAppIsPresent("com.facebook.katana"));
    // The name has to match in full; the beginning of an installed package's name does not count.
    EXPECT_FALSE(game::CUtils::CheckPackageAppIsPresent("com.facebook"));
    game::CUtils::LikeFacebookPage("123");
    // Exactly one request shows that the web page is not opened in addition to the app link.
    ASSERT_EQ(game.services().links.requests().size(), 1u);
    EXPECT_EQ(game.services().links.requests()[0].url, "fb://page/123");
    EXPECT_TRUE(game::CUtils::IsLikedFbPage("123"));
    // Locals are destroyed in reverse order, so host goes before game. Clearing the pointer keeps
    // the engine from holding a dead host while it shuts down.
    game.engine().services().packages = nullptr;
}

}  // namespace
