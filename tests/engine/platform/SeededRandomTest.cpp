// The generator and its range mapping: replayable from a seed on every
// machine, and inside the promised ranges.
#include <climits>
#include <deque>
#include <set>

#include <gtest/gtest.h>

#include "engine/platform/SeededRandom.h"

namespace engine {
namespace {

// Hands out chosen words, to reach the ends of the mapping.
class ScriptedWords final : public IRandom {
public:
    explicit ScriptedWords(std::deque<std::uint64_t> words) : words_(std::move(words)) {}
    void Seed(std::uint64_t) override {}
    std::uint64_t NextU64() override {
        const std::uint64_t word = words_.front();
        words_.pop_front();
        return word;
    }
    std::size_t left() const { return words_.size(); }

private:
    std::deque<std::uint64_t> words_;
};

TEST(SeededRandomTest, ASeedReplaysTheSameNumbersOnEveryMachine) {
    // Worked out by hand from xoshiro256** seeded through splitmix64; a
    // change here breaks every recorded replay.
    SeededRandom words(1);
    EXPECT_EQ(words.NextU64(), 0xb3f2af6d0fc710c5ull);
    EXPECT_EQ(words.NextU64(), 0x853b559647364ceaull);
    EXPECT_EQ(words.NextU64(), 0x92f89756082a4514ull);

    SeededRandom ints(2026);
    std::vector<int> drawn;
    for (int i = 0; i < 10; ++i) drawn.push_back(ints.RangeInt(0, 10));
    EXPECT_EQ(drawn, (std::vector<int>{9, 2, 8, 6, 4, 6, 2, 9, 1, 3}));

    SeededRandom floats(7);
    EXPECT_FLOAT_EQ(floats.RangeFloat(-2.0f, 3.0f), 1.5028823614120483f);
    EXPECT_FLOAT_EQ(floats.RangeFloat(-2.0f, 3.0f), -0.6062439680099487f);

    // Seeding again starts over.
    words.Seed(1);
    EXPECT_EQ(words.NextU64(), 0xb3f2af6d0fc710c5ull);
}

TEST(SeededRandomTest, IntsStayInTheHalfOpenRangeAndReachEveryValue) {
    struct Case {
        int min, max;
    };
    SeededRandom random(99);
    for (const Case c : {Case{0, 1}, Case{0, 4}, Case{-5, 3}, Case{10, 17}}) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int value = random.RangeInt(c.min, c.max);
            ASSERT_GE(value, c.min);
            ASSERT_LT(value, c.max);
            seen.insert(value);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min);
    }
    // The widest range does not overflow.
    for (int i = 0; i < 1000; ++i) EXPECT_LT(random.RangeInt(INT_MIN, INT_MAX), INT_MAX);
}

TEST(SeededRandomTest, AnEmptyOrBackwardIntRangeGivesItsMinimum) {
    SeededRandom random(5);
    EXPECT_EQ(random.RangeInt(3, 3), 3);
    EXPECT_EQ(random.RangeInt(7, 2), 7);
    EXPECT_EQ(random.RangeInt(-1, -4), -1);
}

TEST(SeededRandomTest, RejectedWordsKeepEveryIntEquallyLikely) {
    // For a span of 3, words below 2^64 mod 3 (= 1) are drawn again.
    ScriptedWords words({0, 0, 5});
    EXPECT_EQ(words.RangeInt(0, 3), 5 % 3);
    EXPECT_EQ(words.left(), 0u);
}

TEST(SeededRandomTest, FloatsCoverTheClosedRangeBothEndsIncluded) {
    ScriptedWords ends({0, ~0ull, 0, ~0ull, 1ull << 63});
    EXPECT_EQ(ends.RangeFloat(0.25f, 0.75f), 0.25f);
    EXPECT_EQ(ends.RangeFloat(0.25f, 0.75f), 0.75f);
    EXPECT_EQ(ends.RangeFloat(3.0f, -1.0f), 3.0f);  // backward: from min toward max
    EXPECT_EQ(ends.RangeFloat(3.0f, -1.0f), -1.0f);
    EXPECT_NEAR(ends.RangeFloat(-1.0f, 1.0f), 0.0f, 1e-6f);

    SeededRandom random(11);
    for (int i = 0; i < 5000; ++i) {
        const float value = random.RangeFloat(-2.5f, 4.0f);
        ASSERT_GE(value, -2.5f);
        ASSERT_LE(value, 4.0f);
    }
    EXPECT_EQ(random.RangeFloat(1.5f, 1.5f), 1.5f);
}

}  // namespace
}  // namespace engine
