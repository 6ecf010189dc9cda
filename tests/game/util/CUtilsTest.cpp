// Stored values, the local clock and timed actions, marks, and the geometry
// helpers of CUtils.
#include "game/util/CUtils.h"

#include <cfloat>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/SeededRandom.h"
#include "engine/services/HeadlessServices.h"
#include "engine/ui/ScrollRect.h"

namespace game {
namespace {

using engine::Vec3;

// Members are built in declaration order, so services exists before the engine that is constructed
// from it and outlives it on destruction. GoogleTest builds a fresh fixture for each test, which
// is why a key such as "absent" can be relied on to be missing. Tests steer the clock, the
// generator and the log through services, and prefs shows the raw stored form behind a CUtils
// call.
class CUtilsTest : public ::testing::Test {
protected:
    engine::HeadlessServices services;
    engine::Engine engine{services.services()};
    engine::MemoryPreferenceStore& prefs = services.prefs;
};

TEST_F(CUtilsTest, BoolsAreStoredAsOneOrZeroAndOnlyOneReadsTrue) {
    CUtils::SetBool("vibrate", true);
    CUtils::SetBool("music_off", false);
    EXPECT_EQ(prefs.GetInt("vibrate", -1), 1);
    EXPECT_EQ(prefs.GetInt("music_off", -1), 0);
    // Each default is the opposite of the stored value, so a read that wrongly fell back to the
    // default would fail here.
    EXPECT_TRUE(CUtils::GetBool("vibrate", false));
    EXPECT_FALSE(CUtils::GetBool("music_off", true));
    EXPECT_TRUE(CUtils::GetBool("absent", true));
    EXPECT_FALSE(CUtils::GetBool("absent", false));
    // A present value other than 1 reads as false even with a default of true; the default counts
    // for a missing key alone.
    prefs.SetInt("two", 2);
    EXPECT_FALSE(CUtils::GetBool("two", true));
}

TEST_F(CUtilsTest, DoublesRoundTripThroughTheirShortestText) {
    struct Case {
        double value;
        const char* text;
    };
    // Both directions are compared exactly, without a tolerance: the text must be the shortest one
    // that still parses back to the same double. DBL_MAX needs 17 digits for that, while 0.1 needs
    // one.
    for (const Case c :
         {Case{0.1, "0.1"}, Case{-2.5, "-2.5"}, Case{1767225600.125, "1767225600.125"},
          Case{1e-300, "1e-300"}, Case{DBL_MAX, "1.7976931348623157e+308"}, Case{0, "0"}}) {
        CUtils::SetDouble("d", c.value);
        EXPECT_EQ(prefs.GetString("d"), c.text);
        EXPECT_EQ(CUtils::GetDouble("d"), c.value) << c.text;
    }
}

TEST_F(CUtilsTest, GetDoubleReadsEmptyAndBadTextAsZeroAndAbsentAsTheDefault) {
    EXPECT_EQ(CUtils::GetDouble("absent", 7.25), 7.25);
    EXPECT_EQ(CUtils::GetDouble("absent"), 0);
    // A key that is present but empty gives 0, not the default 5, and is not reported. The log
    // check has to come before the malformed texts below, because log lines add up over the test.
    prefs.SetString("empty", "");
    EXPECT_EQ(CUtils::GetDouble("empty", 5), 0);
    EXPECT_TRUE(services.log.Lines().empty());
    prefs.SetString("spaced", " 12.5 ");
    EXPECT_EQ(CUtils::GetDouble("spaced", 5), 12.5);
    // The whole text must be a number: a decimal comma or a trailing letter spoils it, though the
    // surrounding spaces above were accepted.
    for (const char* bad : {"abc", "12,5", "1.5x", "--1"}) {
        prefs.SetString("bad", bad);
        EXPECT_EQ(CUtils::GetDouble("bad", 5), 0) << bad;
    }
    // One line per malformed text; the absent, empty and spaced reads added none.
    EXPECT_EQ(services.log.Lines().size(), 4u);
    EXPECT_TRUE(services.log.Contains("\"bad\" holds \"abc\""));
}

TEST_F(CUtilsTest, TheClockIsTheLocalWallClockInSecondsDaysAndMilliseconds) {
    // Three and a half days: 259200 + 43200 = 302400 seconds, which is 3.5 days or 302400000
    // milliseconds.
    services.clock.Set(86400.0 * 3 + 43200.0);
    EXPECT_EQ(CUtils::GetCurrentTime(), 302400.0);
    EXPECT_EQ(CUtils::GetCurrentTimeInDays(), 3.5);
    EXPECT_EQ(CUtils::GetCurrentTimeInMills(), 302400000.0);
}

TEST_F(CUtilsTest, AnActionBecomesAvailableAfterItsWholeSeconds) {
    EXPECT_FALSE(CUtils::IsActionAvailable("gift", 60, false));  // stamps now
    // The stamp lives under the action's name plus "_time", as the text of a double, so a whole
    // number of seconds carries no decimal point.
    EXPECT_EQ(prefs.GetString("gift_time"), "1767225600");
    // After 59.9 seconds a wait of 60 is not over; the further 0.1 completes it, so reaching the
    // limit is enough.
    services.clock.Advance(59.9);
    EXPECT_FALSE(CUtils::IsActionAvailable("gift", 60, false));
    services.clock.Advance(0.1);
    EXPECT_TRUE(CUtils::IsActionAvailable("gift", 60, false));
    // Once a stamp exists, the last argument no longer changes the answer.
    EXPECT_TRUE(CUtils::IsActionAvailable("gift", 60, true));
    EXPECT_EQ(prefs.GetString("gift_time"), "1767225600");  // an answer writes nothing

    // A clock set back before the stamp gives a negative span.
    services.clock.Advance(-3600);
    // The clock is now 60 - 3600 = -3540 seconds past the stamp. That is below 0, so even a wait
    // of 0 is refused, but it is above -3600, so the next call succeeds.
    EXPECT_FALSE(CUtils::IsActionAvailable("gift", 0, true));
    EXPECT_TRUE(CUtils::IsActionAvailable("gift", -3600, false));

    // The first time may be free: then nothing is stamped and it stays free.
    EXPECT_TRUE(CUtils::IsActionAvailable("spin", 600, true));
    EXPECT_TRUE(CUtils::IsActionAvailable("spin", 600, true));
    EXPECT_FALSE(prefs.HasKey("spin_time"));

    // A stamp that is no time at all does not overflow the count.
    prefs.SetString("odd_time", "-1e300");
    // The age comes to about 1e300 seconds, far more than an integer type can hold, and must still
    // count as longer than 1000.
    EXPECT_TRUE(CUtils::IsActionAvailable("odd", 1000, false));
}

TEST_F(CUtilsTest, ActionTimesAndTheirAge) {
    // An action without a stamp has age 0, rather than an age measured from time 0.
    EXPECT_EQ(CUtils::GetActionDeltaTime("never"), 0);
    EXPECT_EQ(CUtils::GetActionTime("never"), 0);
    CUtils::SetActionTime("daily");
    services.clock.Advance(90.5);
    // The stamp stays at the moment it was set while the clock moves on, so the 90.5 seconds show
    // up in the age alone.
    EXPECT_EQ(CUtils::GetActionTime("daily"), engine::FakeClock::kDefaultStart);
    EXPECT_EQ(CUtils::GetActionDeltaTime("daily"), 90.5);
    CUtils::SetActionTime("set", 1234.5);
    EXPECT_EQ(prefs.GetString("set_time"), "1234.5");
}

TEST_F(CUtilsTest, RatedAndLikedMarksUseTheirKeys) {
    EXPECT_FALSE(CUtils::IsGameRated());
    EXPECT_FALSE(CUtils::IsLikedFbPage("12345"));
    CUtils::SetRateGame();
    CUtils::SetLikeFbPage("12345");
    EXPECT_EQ(prefs.GetInt("rate_game"), 1);
    EXPECT_EQ(prefs.GetInt("like_page_12345"), 1);
    EXPECT_TRUE(CUtils::IsGameRated());
    EXPECT_TRUE(CUtils::IsLikedFbPage("12345"));
    EXPECT_FALSE(CUtils::IsLikedFbPage("999"));
    // As with the stored bools, a mark counts when it is exactly 1.
    prefs.SetInt("rate_game", 2);
    EXPECT_FALSE(CUtils::IsGameRated());
}

TEST_F(CUtilsTest, GetRandomDrawsEveryElementFromTheEngineGenerator) {
    const std::vector<int> arr = {3, 5, 7, 9};
    std::set<int> seen;
    // With four elements, the chance that 200 even draws miss a given one is 0.75 to the power of
    // 200, about 1e-25, so a missing value means a broken range.
    for (int i = 0; i < 200; ++i) seen.insert(CUtils::GetRandom(arr));
    EXPECT_EQ(seen, (std::set<int>{3, 5, 7, 9}));
    const int plain[] = {42};
    EXPECT_EQ(CUtils::GetRandom(plain), 42);

    // The same seed replays the same picks.
    services.random.Seed(77);
    std::vector<int> first, second;
    for (int i = 0; i < 20; ++i) first.push_back(CUtils::GetRandom(arr));
    services.random.Seed(77);
    for (int i = 0; i < 20; ++i) second.push_back(CUtils::GetRandom(arr));
    EXPECT_EQ(first, second);

    // With nothing to pick, the result is a default value of the element type, and the log tells
    // it apart from a real 0.
    EXPECT_EQ(CUtils::GetRandom(std::vector<int>{}), 0);
    EXPECT_TRUE(services.log.Contains("the array is empty"));
}

TEST_F(CUtilsTest, GetMiddlePointBendsToTheLeftOfTheWayForAPositiveDelta) {
    struct Case {
        Vec3 begin, end;
        float delta;
        Vec3 expected;
    };
    // The result is the midpoint moved sideways in the xy plane by delta itself, not by a share of
    // the distance. From (0,0,4) to (0,10,8) the midpoint is (0,5,6); the way leads up, so left is
    // -x and delta 2 gives (-2,5,6). Equal end points have no direction, and the point must come
    // back unmoved instead of as NaN.
    for (const Case& c :
         {Case{{0, 0, 0}, {2, 0, 0}, 1, {1, 1, 0}}, Case{{0, 0, 0}, {2, 0, 0}, -1, {1, -1, 0}},
          Case{{0, 0, 0}, {2, 0, 0}, 0, {1, 0, 0}}, Case{{0, 0, 4}, {0, 10, 8}, 2, {-2, 5, 6}},
          Case{{3, 4, 5}, {3, 4, 5}, 7, {3, 4, 5}}}) {
        const Vec3 point = CUtils::GetMiddlePoint(c.begin, c.end, c.delta);
        EXPECT_NEAR(point.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(point.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(point.z, c.expected.z, 1e-5f);
    }
}

class ShowChildTest : public CUtilsTest {
protected:
    // Lays the items 150 apart with the first centre at 75, downwards (negative y) or to the right
    // (positive x): item 2 sits at -375 or 375. Each call points scroll and content at the newly
    // made objects.
    void Build(bool vertical, engine::Vec2 viewSize, engine::Vec2 contentSize, int children) {
        engine.LoadScene("Shop", [&](engine::Scene& scene) {
            engine::GameObject* view = engine.CreateObject("Scroll", scene);
            view->transform()->sizeDelta(viewSize);
            scroll = view->AddComponent<engine::ScrollRect>();
            scroll->vertical = vertical;
            scroll->horizontal = !vertical;
            content = engine.CreateObject("Content", view->transform())->transform();
            content->sizeDelta(contentSize);
            scroll->content = content;
            for (int i = 0; i < children; ++i) {
                engine::Transform* child = engine.CreateObject("Item", content)->transform();
                child->anchoredPosition(vertical ? engine::Vec2{0, -150.0f * i - 75}
                                                 : engine::Vec2{150.0f * i + 75, 0});
            }
        });
    }

    // Both stay null until Build runs. The objects are made by the engine, and the fixture never
    // deletes them.
    engine::ScrollRect* scroll = nullptr;
    engine::Transform* content = nullptr;
};

TEST_F(ShowChildTest, KeepsTheContentInsideItsBoundsOnBothAxes) {
    // A fixed seed makes the random sizes the same in every run, so a failing trial can be
    // repeated.
    engine::SeededRandom sizes(3);
    for (bool vertical : {true, false}) {
        for (int trial = 0; trial < 40; ++trial) {
            const float view = sizes.RangeFloat(200, 1200);
            const float full = sizes.RangeFloat(100, 3000);
            const int children = sizes.RangeInt(1, 20);
            Build(vertical, vertical ? engine::Vec2{500, view} : engine::Vec2{view, 500},
                  vertical ? engine::Vec2{500, full} : engine::Vec2{full, 500}, children);
            // Includes indexes before the first and after the last child, which must also end
            // within the bounds.
            for (int index : {-3, 0, children / 2, children - 1, children + 5}) {
                for (int direction : {1, 0, -1}) {
                    CUtils::ShowChildInScrollView(scroll, index, nullptr, direction);
                    const engine::Vec2 p = content->anchoredPosition();
                    const float moved = vertical ? p.y : p.x;
                    const float kept = vertical ? p.x : p.y;
                    EXPECT_EQ(kept, 0);
                    // Direction 1 keeps the content between view - full and 0, the other
                    // directions between 0 and full - view. For a view of 600 over 3000 that is
                    // -2400 to 0, or 0 to 2400. When the content is no longer than the view, only
                    // the bound at 0 is checked.
                    if (direction == 1) {
                        EXPECT_LE(moved, 0);
                        if (full > view) {
                            EXPECT_GE(moved, view - full - 1e-3f);
                        }
                    } else {
                        EXPECT_GE(moved, 0);
                        if (full > view) {
                            EXPECT_LE(moved, full - view + 1e-3f);
                        }
                    }
                }
            }
        }
    }
}

TEST_F(ShowChildTest, PlacesTheChildHalfAViewFromTheEdgeWhenThereIsRoom) {
    // A view 600 high over content 3000 high.
    Build(true, {500, 600}, {500, 3000}, 1);
    engine::Transform* child = content->GetChild(0);
    struct Case {
        float childY;
        int direction;
        float contentY;
    };
    // Half the view is 300. Direction 1 aims at 300 - childY and direction 0 at -300 - childY,
    // then the bounds apply. A child at 675 gives -375, which fits; at 5000 it gives -4700, held
    // at -2400. A child at -675 with direction 1 gives 975, held at 0.
    for (const Case c : {Case{675, 1, 300 - 675}, Case{-675, 0, -300 + 675}, Case{-675, 1, 0},
                         Case{675, 0, 0}, Case{5000, 1, 600 - 3000}, Case{-5000, 0, 3000 - 600}}) {
        child->anchoredPosition({0, c.childY});
        CUtils::ShowChildInScrollView(scroll, 0, nullptr, c.direction);
        EXPECT_FLOAT_EQ(content->anchoredPosition().y, c.contentY)
            << c.childY << " direction " << c.direction;
    }
}

TEST_F(ShowChildTest, IndexesBeyondTheChildrenUseTheNearestAndEmptyContentIsLeftAlone) {
    Build(true, {500, 600}, {500, 3000}, 10);
    CUtils::ShowChildInScrollView(scroll, 9, nullptr, 0);
    const engine::Vec2 last = content->anchoredPosition();
    // Moves the content away again, so that the next call has to bring it back by itself.
    content->anchoredPosition({0, 0});
    CUtils::ShowChildInScrollView(scroll, 50, nullptr, 0);
    EXPECT_EQ(content->anchoredPosition(), last);

    // Children looked up in another list still move the view's own content.
    engine::Transform* other = engine.CreateObject("Other")->transform();
    engine.CreateObject("Far", other)->transform()->anchoredPosition({0, -1000});
    content->anchoredPosition({0, 0});
    CUtils::ShowChildInScrollView(scroll, 0, other, 0);
    // The child at -1000 gives -300 + 1000 = 700, within the 0 to 2400 allowed by the scroll
    // view's own content.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y,
                    std::max(std::min(-300.0f + 1000, 2400.0f), 0.0f));
    EXPECT_EQ(other->anchoredPosition(), (engine::Vec2{0, 0}));

    engine::Transform* empty = engine.CreateObject("Empty")->transform();
    // Direction 1 can only end at 0 or below, so a remaining 33 proves that neither call moved
    // anything.
    content->anchoredPosition({0, 33});
    CUtils::ShowChildInScrollView(scroll, 0, empty, 1);
    CUtils::ShowChildInScrollView(nullptr, 0, nullptr, 1);
    EXPECT_EQ(content->anchoredPosition(), (engine::Vec2{0, 33}));
}

}  // namespace
}  // namespace game
