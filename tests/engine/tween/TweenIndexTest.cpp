// The lists of tween handles the game's registry files under nodes: lists
// kept for long-lived nodes stay theirs as entries come and go, and filing
// under more of them than ever before finds the room made for them.
#include "engine/tween/TweenIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/LiveHeap.h"

namespace engine {
namespace {

ObjectId Key(std::uint32_t i) {
    return ObjectId{i, 1};
}

TEST(TweenIndex, AKeptListIsNoEntryUntilFiledAndStaysTheNodesWhenRemoved) {
    TweenIndex index;
    index.Keep(Key(5), 4);
    EXPECT_FALSE(index.Contains(Key(5)));
    EXPECT_EQ(index.Find(Key(5)), nullptr);
    EXPECT_EQ(index.size(), 0u);
    EXPECT_FALSE(index.Remove(Key(5)));
    int visited = 0;
    index.ForEach([&](ObjectId, const std::vector<Tween>&) { ++visited; });
    EXPECT_EQ(visited, 0);

    std::vector<Tween>& list = index.GetOrAdd(Key(5));
    EXPECT_GE(list.capacity(), 4u);
    list.push_back(Tween{});
    EXPECT_TRUE(index.Contains(Key(5)));
    EXPECT_EQ(index.size(), 1u);
    index.Add(Key(6), Tween{});  // an ordinary entry beside it
    EXPECT_EQ(index.size(), 2u);
    EXPECT_TRUE(index.Remove(Key(5)));
    EXPECT_FALSE(index.Contains(Key(5)));
    EXPECT_FALSE(index.Remove(Key(5)));
    // Another node takes the ordinary entry's freed list, never the kept one.
    EXPECT_TRUE(index.Remove(Key(6)));
    EXPECT_NE(&index.GetOrAdd(Key(7)), &list);
    EXPECT_EQ(&index.GetOrAdd(Key(5)), &list);
    EXPECT_TRUE(index.GetOrAdd(Key(5)).empty());
    EXPECT_EQ(index.size(), 2u);

    // Clear forgets the entries and what was kept.
    index.Clear();
    EXPECT_EQ(index.size(), 0u);
    EXPECT_FALSE(index.Contains(Key(5)));
    index.Add(Key(5), Tween{});
    EXPECT_TRUE(index.Remove(Key(5)));
    EXPECT_EQ(index.size(), 0u);
}

// Twelve branches and forty-eight birds: a level that plays all of them
// after levels that played a few needs no new room.
TEST(TweenIndex, FilingUnderMoreKeptNodesThanEverBeforeNeedsNoNewRoom) {
    if (!perch_test::LiveHeapCounted()) GTEST_SKIP() << "the sanitizer's allocator counts the heap";
    TweenIndex index;
    constexpr std::uint32_t kBirds = 48, kBranches = 12;
    for (std::uint32_t i = 1; i <= kBirds; ++i) index.Keep(Key(i), 2);
    for (std::uint32_t i = 1; i <= kBranches; ++i) index.Keep(Key(100 + i), 8);
    auto play = [&](std::uint32_t birds, std::uint32_t branches) {
        for (std::uint32_t i = 1; i <= birds; ++i)
            for (int k = 0; k < 2; ++k) index.Add(Key(i), Tween{});
        for (std::uint32_t i = 1; i <= branches; ++i)
            for (int k = 0; k < 8; ++k) index.Add(Key(100 + i), Tween{});
        for (std::uint32_t i = birds; i >= 1; --i) index.Remove(Key(i));
        for (std::uint32_t i = 1; i <= branches; ++i) index.Remove(Key(100 + i));
    };
    play(12, 5);
    const long long before = perch_test::LiveHeapBytes();
    play(kBirds, kBranches);
    play(20, 7);
    play(kBirds, kBranches);
    EXPECT_LE(perch_test::LiveHeapBytes(), before);
    EXPECT_EQ(index.size(), 0u);
}

}  // namespace
}  // namespace engine
