// The non-repeating picker: shuffled cycles for the use-count draws, the
// pool draws and their refills, and the bookkeeping of known lists.
#include "game/util/RandomSingleObject.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/services/HeadlessServices.h"

namespace game {
namespace {

using Texts = RandomSingleObject<std::string>;
using Numbers = RandomSingleObject<int>;

// The picker keeps its tables in static state per element type, which outlives a test. Clearing
// before and after keeps lists of one test out of the next. Just the string and int tables are
// cleared here, so a test that uses another element type has to free that table itself.
class RandomSingleObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        Texts::FreeDictionary();
        Numbers::FreeDictionary();
    }
    void TearDown() override {
        Texts::FreeDictionary();
        Numbers::FreeDictionary();
    }

    engine::HeadlessServices services;
    engine::Engine engine{services.services()};
};

template <class T>
std::set<T> AsSet(const std::vector<T>& items) {
    // Drops order and duplicates. When as many draws as there are items give the same set as the
    // list, no item came twice.
    return std::set<T>(items.begin(), items.end());
}

TEST_F(RandomSingleObjectTest, GetRandomGivesEveryItemOnceBeforeAnyRepeats) {
    const RandomList<std::string> texts = {"Great!", "Amazing!", "Awesome!"};
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        services.random.Seed(seed);
        // Forgets the list, so each seed starts with a fresh cycle and with counts at zero.
        Texts::Remove(texts);
        std::vector<std::string> first, second;
        for (int i = 0; i < 3; ++i) first.push_back(Texts::GetRandom(texts));
        for (int i = 0; i < 3; ++i) second.push_back(Texts::GetRandom(texts));
        EXPECT_EQ(AsSet(first), AsSet(texts));
        EXPECT_EQ(AsSet(second), AsSet(texts));
    }
    const auto* records = Texts::Records(texts);
    ASSERT_NE(records, nullptr);
    // Only the six draws of the last seed are still counted: two cycles over three items make 2
    // each.
    for (const auto& record : *records) EXPECT_EQ(record.countUsed, 2);
}

TEST_F(RandomSingleObjectTest, TheOrderOfACycleVariesAndReplaysFromTheSeed) {
    const RandomList<int> list = {1, 2, 3, 4};
    auto cycles = [&](std::uint64_t seed) {
        // A replay needs both steps: the seed restarts the generator, and Remove drops the
        // bookkeeping left by the previous run.
        services.random.Seed(seed);
        Numbers::Remove(list);
        std::vector<int> drawn;
        for (int i = 0; i < 40; ++i) drawn.push_back(Numbers::GetRandom(list));
        return drawn;
    };
    const std::vector<int> a = cycles(5);
    EXPECT_EQ(cycles(5), a);
    std::set<std::vector<int>> orders;
    for (int cycle = 0; cycle < 10; ++cycle) {
        // Cycle k covers draws 4k to 4k + 3, so the 40 draws split into ten orders of four items.
        orders.insert(std::vector<int>(a.begin() + 4 * cycle, a.begin() + 4 * cycle + 4));
    }
    EXPECT_GT(orders.size(), 3u);
}

TEST_F(RandomSingleObjectTest, OneItemAlwaysAndLaterAdditionsAreNotSeen) {
    RandomList<std::string> single = {"only"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Texts::GetRandom(single), "only");

    RandomList<int> list = {1, 2};
    // The first draw fixes which items are known for this list, so the 3 added afterwards cannot
    // come up.
    Numbers::GetRandom(list);
    list.push_back(3);
    for (int i = 0; i < 30; ++i) EXPECT_NE(Numbers::GetRandom(list), 3);
    // Once forgotten, the list is seen as it is now.
    Numbers::Remove(list);
    std::set<int> seen;
    // Three draws are exactly one cycle of the list as it now stands, so the 3 is certain to be
    // among them.
    for (int i = 0; i < 3; ++i) seen.insert(Numbers::GetRandom(list));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

TEST_F(RandomSingleObjectTest, ListsAreKeptApartByIdentityNotByContents) {
    const RandomList<int> a = {1, 2, 3};
    const RandomList<int> b = {1, 2, 3};
    std::vector<int> fromA, fromB;
    for (int i = 0; i < 3; ++i) fromA.push_back(Numbers::GetRandom(a));
    for (int i = 0; i < 3; ++i) fromB.push_back(Numbers::GetRandom(b));
    EXPECT_EQ(AsSet(fromA), AsSet(a));
    EXPECT_EQ(AsSet(fromB), AsSet(b));
}

TEST_F(RandomSingleObjectTest, AListMadeWhereAnOldOneLivedIsANewList) {
    // The same storage for two lists one after the other, as a scene loaded again gives.
    std::optional<RandomList<std::string>> slot;
    slot.emplace(RandomList<std::string>{"old one", "old two"});
    const void* address = &*slot;
    Texts::GetRandom(*slot);
    slot.reset();
    slot.emplace(RandomList<std::string>{"new one", "new two", "new three"});
    // Guards the premise: unless the second list really has the address of the first, the checks
    // below would show nothing about reuse.
    ASSERT_EQ(static_cast<const void*>(&*slot), address);
    EXPECT_FALSE(Texts::Knows(*slot));
    std::vector<std::string> drawn;
    for (int i = 0; i < 3; ++i) drawn.push_back(Texts::GetRandom(*slot));
    EXPECT_EQ(AsSet(drawn), AsSet(std::vector<std::string>(*slot)));

    // A copy is another list; a moved list takes its state along; a list given new contents
    // is a new list too.
    RandomList<int> numbers = {1, 2, 3};
    Numbers::GetRandom(numbers);
    const RandomList<int> copy = numbers;
    EXPECT_FALSE(Numbers::Knows(copy));
    RandomList<int> moved = std::move(numbers);
    ASSERT_NE(Numbers::Records(moved), nullptr);
    int counted = 0;
    // One draw was made before the move, so the counts of all records add up to 1 if the state
    // came along.
    for (const auto& record : *Numbers::Records(moved)) counted += record.countUsed;
    EXPECT_EQ(counted, 1);
    // Assigning a new list replaces the identity as well as the contents; the records of 1, 2 and
    // 3 must not answer for it.
    moved = RandomList<int>{7};
    EXPECT_FALSE(Numbers::Knows(moved));
    EXPECT_EQ(Numbers::GetRandom(moved), 7);
}

TEST_F(RandomSingleObjectTest, ManuaRefeshClearsTheUsedMarksAndKeepsTheCounts) {
    const RandomList<int> list = {7, 8};
    // Three draws over two items leave counts of 2 and 1, whichever came first, so the sum checked
    // below is 3.
    Numbers::GetRandom(list);
    Numbers::GetRandom(list);
    Numbers::GetRandom(list);
    Numbers::ManuaRefesh(list);
    int total = 0;
    for (const auto& record : *Numbers::Records(list)) {
        EXPECT_FALSE(record.used);
        total += record.countUsed;
    }
    EXPECT_EQ(total, 3);
    Numbers::ManuaRefesh(RandomList<int>{1});  // an unknown list: nothing happens
}

TEST_F(RandomSingleObjectTest, PoolDrawsEmptyThePoolThenStartANewCycle) {
    const RandomList<std::string> list = {"a", "b", "c", "d"};
    std::vector<std::string> first, second;
    for (int i = 0; i < 4; ++i) first.push_back(Texts::GetRandomSingle(list));
    // True as soon as the fourth item is out; the next draw is what begins the new cycle.
    EXPECT_TRUE(Texts::CheckIsLastObjInPool(list));
    for (int i = 0; i < 4; ++i) second.push_back(Texts::GetRandomSingle(list));
    EXPECT_EQ(AsSet(first), AsSet(list));
    EXPECT_EQ(AsSet(second), AsSet(list));
}

TEST_F(RandomSingleObjectTest, GetRandomListTakesWhatIsLeftInThePoolFirst) {
    const RandomList<int> five = {1, 2, 3, 4, 5};
    std::set<int> taken = {Numbers::GetRandomSingle(five), Numbers::GetRandomSingle(five)};
    // Two of the five are gone, so three remain, and the request for three below must return
    // exactly these.
    const std::set<int> left = AsSet(*Numbers::Pool(five));
    const std::vector<int> result = Numbers::GetRandomList(3, five);
    EXPECT_EQ(AsSet(result), left);
    EXPECT_EQ(result.size(), 3u);
    // The pool was refilled when it ran out: the next draws are a full cycle.
    EXPECT_EQ(Numbers::Pool(five)->size(), 5u);
    std::vector<int> next;
    for (int i = 0; i < 5; ++i) next.push_back(Numbers::GetRandomSingle(five));
    EXPECT_EQ(AsSet(next), AsSet(five));
}

TEST_F(RandomSingleObjectTest, GetRandomListRefillsAndThenAvoidsRepeats) {
    const RandomList<int> five = {1, 2, 3, 4, 5};
    // Leaves two items in the pool. The request for four takes those two, refills, and takes two
    // more that differ from the first two.
    for (int i = 0; i < 3; ++i) Numbers::GetRandomSingle(five);
    const std::set<int> oldPool = AsSet(*Numbers::Pool(five));
    const std::vector<int> result = Numbers::GetRandomList(4, five);
    ASSERT_EQ(result.size(), 4u);
    EXPECT_EQ(AsSet(result).size(), 4u);  // no repeats
    EXPECT_EQ((std::set<int>{result[0], result[1]}), oldPool);
    // The two later items came out of the new, full pool.
    std::set<int> expectedPool = AsSet(five);
    // The new pool started with all five and loses just the two later items. The first two results
    // are in it again, although they were handed out in the same call.
    expectedPool.erase(result[2]);
    expectedPool.erase(result[3]);
    EXPECT_EQ(AsSet(*Numbers::Pool(five)), expectedPool);

    // More than there are distinct items: stops at what it can give.
    const RandomList<int> two = {1, 2};
    // Two distinct items cannot fill five places without a repeat, so the call ends with a short
    // result and a log line.
    EXPECT_EQ(Numbers::GetRandomList(5, two).size(), 2u);
    EXPECT_TRUE(services.log.Contains("GetRandomList: there is nothing to draw"));
}

TEST_F(RandomSingleObjectTest, GetRandomExceptionSkipsTheExcluded) {
    const RandomList<int> list = {1, 2, 3, 4};
    for (int i = 0; i < 50; ++i) {
        const int drawn = Numbers::GetRandomException({1, 3}, list);
        EXPECT_TRUE(drawn == 2 || drawn == 4) << drawn;
    }
    // With every item excluded, the result is a default int, and the log line marks it as no real
    // draw.
    EXPECT_EQ(Numbers::GetRandomException(list, list), 0);
    EXPECT_TRUE(services.log.Contains("GetRandomException: there is nothing to draw"));
}

TEST_F(RandomSingleObjectTest, PoolEditsNeedAKnownListWithAPool) {
    const RandomList<int> list = {1, 2, 3};
    Numbers::RemoveInTemp(list, 1);
    EXPECT_EQ(services.log.Count("khong co list nay trong danh sach quan ly"), 1u);
    EXPECT_FALSE(Numbers::CheckIsLastObjInPool(list));

    // The 9 is not kept for later: the pool built further down holds the list's own items.
    Numbers::AddObjectToTempList(9, list);  // known from now on, but no pool yet
    EXPECT_EQ(services.log.Count("list not remain"), 1u);
    EXPECT_TRUE(Numbers::Knows(list));
    EXPECT_FALSE(Numbers::CheckIsLastObjInPool(list));
    Numbers::ManualReFill(list);
    // A refill does not create a pool for a list that never had one.
    EXPECT_EQ(Numbers::Pool(list), nullptr);
    Numbers::Remove(list);  // a known list without a state stays known
    EXPECT_TRUE(Numbers::Knows(list));

    // The first pool draw builds the pool from the list and takes one item out.
    const int first = Numbers::GetRandomSingle(list);
    Numbers::AddObjectToTempList(first, list);  // may now be drawn again in this cycle
    // Putting the first item back makes the pool 1, 2, 3 again, whichever it was, and taking out 2
    // leaves 1 and 3. The multiset would reveal an item that came twice.
    Numbers::RemoveInTemp(list, 2);
    std::multiset<int> rest;
    while (!Numbers::CheckIsLastObjInPool(list)) rest.insert(Numbers::GetRandomSingle(list));
    std::multiset<int> expected = {1, 2, 3};
    expected.erase(expected.find(2));
    EXPECT_EQ(rest, expected);

    Numbers::ManualReFill(list);
    // The refill restores the complete list in its own order, including the 2 that was taken out
    // by hand.
    EXPECT_EQ(*Numbers::Pool(list), list);
    Numbers::Remove(list);
    EXPECT_FALSE(Numbers::Knows(list));
}

TEST_F(RandomSingleObjectTest, EachElementTypeHasItsOwnTableAndValueTypesWork) {
    using Points = RandomSingleObject<engine::Vec3>;
    const RandomList<engine::Vec3> points = {{1, 0, 0}, {0, 1, 0}};
    const RandomList<int> numbers = {1, 2};
    Numbers::GetRandom(numbers);
    Points::GetRandomSingle(points);
    // Clears the int table alone; the Vec3 list keeps its state, with one of its two points still
    // to be drawn.
    Numbers::FreeDictionary();
    EXPECT_FALSE(Numbers::Knows(numbers));
    EXPECT_TRUE(Points::Knows(points));
    EXPECT_EQ(Points::Pool(points)->size(), 1u);
    // The fixture does not clear this element type, so its state would otherwise stay for later
    // tests.
    Points::FreeDictionary();

    using Letters = RandomSingleObject<char>;
    const RandomList<char> letters = {'x'};
    EXPECT_EQ(Letters::GetRandom(letters), 'x');
    Letters::FreeDictionary();
}

TEST_F(RandomSingleObjectTest, AnEmptyListGivesADefaultItemAndAnErrorLine) {
    const RandomList<std::string> empty;
    EXPECT_EQ(Texts::GetRandom(empty), "");
    EXPECT_EQ(Texts::GetRandomSingle(empty), "");
    // Each of the two calls logs one line, which sets the default item apart from an empty text in
    // a list.
    EXPECT_EQ(services.log.Lines().size(), 2u);
}

TEST_F(RandomSingleObjectTest, TheTwoFamiliesOnOneListDoNotDisturbEachOther) {
    const RandomList<int> list = {1, 2, 3};
    std::vector<int> counted;
    for (int i = 0; i < 3; ++i) {
        // The two kinds of draw alternate. If they shared their state, three draws of either kind
        // could miss an item; instead the counted draws finish a cycle and the pool draws empty
        // the pool.
        counted.push_back(Numbers::GetRandom(list));
        Numbers::GetRandomSingle(list);
    }
    EXPECT_EQ(AsSet(counted), AsSet(list));
    EXPECT_TRUE(Numbers::CheckIsLastObjInPool(list));
}

}  // namespace
}  // namespace game
