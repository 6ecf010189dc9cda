// How a frame's quads group into the GL renderer's draw calls: a new batch
// where the texture or the clip changes, and a batch longer than one call's
// quads split into as many calls as it needs.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/DrawList.h"

namespace {

struct QuadRun {
    int texture;
    int count;
    bool clipped;
};

struct DrawCase {
    const char* name;
    std::vector<QuadRun> runs;
    int batches;
    int drawCalls;
};

TEST(DrawListTest, BatchesAndDrawCalls) {
    constexpr int kMax = engine::DrawList::kMaxQuadsPerCall;
    const DrawCase cases[] = {
        {"empty", {}, 0, 0},
        {"one texture", {{0, 10, false}, {0, 5, false}}, 1, 1},
        {"texture changes", {{0, 1, false}, {1, 1, false}, {0, 1, false}}, 3, 3},
        {"clip starts and ends", {{0, 2, false}, {0, 2, true}, {0, 2, false}}, 3, 3},
        {"exactly one call's quads", {{0, kMax, false}}, 1, 1},
        {"one quad more", {{0, kMax + 1, false}}, 1, 2},
        {"two long batches", {{0, 2 * kMax + 3, false}, {1, kMax, false}}, 2, 4},
    };
    const engine::DrawVertex corners[4];
    const engine::Rect clip{0, 0, 1, 1};
    for (const DrawCase& c : cases) {
        engine::DrawList list;
        int quads = 0;
        for (const QuadRun& run : c.runs)
            for (int i = 0; i < run.count; ++i, ++quads)
                list.AddQuad(run.texture, corners, run.clipped ? &clip : nullptr);
        EXPECT_EQ(list.quadCount(), quads) << c.name;
        EXPECT_EQ(int(list.batches.size()), c.batches) << c.name;
        EXPECT_EQ(list.drawCalls(), c.drawCalls) << c.name;
    }
}

TEST(DrawListTest, DifferentClipsAreDifferentBatches) {
    engine::DrawList list;
    const engine::DrawVertex corners[4];
    const engine::Rect a{0, 0, 1, 1}, b{0, 0, 2, 1};
    list.AddQuad(0, corners, &a);
    list.AddQuad(0, corners, &a);
    list.AddQuad(0, corners, &b);
    ASSERT_EQ(list.batches.size(), 2u);
    EXPECT_EQ(list.batches[0].quadCount, 2);
    EXPECT_EQ(list.batches[1].firstQuad, 2);
    EXPECT_EQ(list.batches[1].clip, b);
}

}  // namespace

// Dropping the quads under a cover: the batches that end before it go, the
// one it falls in starts with it, the rest keep their order and shift.
TEST(DrawListTest, DroppingTheFirstQuadsKeepsTheRestInTheirBatches) {
    engine::DrawList list;
    for (int q = 0; q < 7; ++q) {
        engine::DrawVertex corners[4];
        corners[0].x = float(q);  // which quad it was
        list.AddQuad(q < 2 ? 0 : q < 5 ? 1 : 2, corners);
    }
    list.DropBefore(3);
    ASSERT_EQ(list.quadCount(), 4);
    EXPECT_FLOAT_EQ(list.vertices[0].x, 3.0f);
    EXPECT_FLOAT_EQ(list.vertices[12].x, 6.0f);
    ASSERT_EQ(list.batches.size(), 2u);
    EXPECT_EQ(list.batches[0].texture, 1);
    EXPECT_EQ(list.batches[0].firstQuad, 0);
    EXPECT_EQ(list.batches[0].quadCount, 2);
    EXPECT_EQ(list.batches[1].texture, 2);
    EXPECT_EQ(list.batches[1].firstQuad, 2);
    EXPECT_EQ(list.batches[1].quadCount, 2);
    list.DropBefore(0);
    EXPECT_EQ(list.quadCount(), 4);
    list.DropBefore(99);
    EXPECT_EQ(list.quadCount(), 0);
    EXPECT_TRUE(list.batches.empty());
}
