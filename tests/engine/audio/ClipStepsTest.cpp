// Clips rendered in steps: a step at a time gives the same samples as all at
// once, nothing is heard before the last step, and the queue the page drains
// between frames renders in order and always moves on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipRenderQueue.h"
#include "engine/audio/Synth.h"

namespace {

using engine::audio::AudioClip;
using engine::audio::ClipRef;
using engine::audio::ClipRenderQueue;
namespace synth = engine::audio::synth;

// A clip of `steps` steps, each writing its number into its own tenth of the
// clip and recording that it ran.
ClipRef Counted(const std::string& name, int steps, std::vector<std::string>& log) {
    std::vector<AudioClip::Renderer> parts;
    for (int i = 0; i < steps; ++i)
        parts.push_back([i, steps, name, &log](std::vector<float>& out) {
            log.push_back(name + std::to_string(i));
            for (std::size_t k = std::size_t(i) * 10; k < std::size_t(i + 1) * 10; ++k)
                out[k] = 0.1f * float(i + 1) + (i == steps - 1 ? 5.0f : 0.0f);
        });
    return AudioClip::Make(
        {.name = name, .sampleRate = 1000, .frames = std::size_t(steps) * 10, .steps = parts});
}

TEST(ClipStepsTest, AClipIsHeardOnlyAfterItsLastStepAndThenWhole) {
    std::vector<std::string> log;
    const ClipRef c = Counted("a", 3, log);
    EXPECT_EQ(c->stepCount(), 3u);
    EXPECT_FALSE(c->RenderStep());
    EXPECT_FALSE(c->RenderStep());
    EXPECT_FALSE(c->ready());
    EXPECT_TRUE(c->samples().empty());  // a half-rendered clip plays nothing
    EXPECT_EQ(c->stepsDone(), 2u);
    EXPECT_TRUE(c->RenderStep());
    ASSERT_TRUE(c->ready());
    ASSERT_EQ(c->samples().size(), 30u);
    EXPECT_FLOAT_EQ(c->samples()[0], 0.1f);
    EXPECT_FLOAT_EQ(c->samples()[15], 0.2f);
    EXPECT_EQ(c->samples()[25], 1.0f);  // kept in range at the end
    EXPECT_TRUE(c->RenderStep());       // nothing more to do
    c->Render();
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "a1", "a2"}));
}

TEST(ClipStepsTest, APadInPiecesIsThePadWhole) {
    const std::vector<float> hz = {220.0f, 277.2f, 329.6f};
    std::vector<float> whole(9000, 0.0f), pieces(9000, 0.0f);
    synth::AddPad(whole, 4000, 0.3f, 1.5f, hz, 0.2f);
    // Uneven pieces, one of them empty, the last past the buffer's end.
    const std::vector<std::size_t> cuts = {0, 1201, 2999, 3000, 3000, 7777, 100000};
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
        synth::AddPadPart(pieces, 4000, 0.3f, 1.5f, hz, 0.2f, cuts[i], cuts[i + 1]);
    EXPECT_EQ(whole, pieces);
    EXPECT_GT(synth::Rms(whole, 1200, 6000), 0.01f);
}

TEST(ClipStepsTest, LoudnessScaledInPartsIsTheWholeScaled) {
    std::vector<float> whole(5000);
    for (std::size_t i = 0; i < whole.size(); ++i) whole[i] = 0.3f * std::sin(float(i) * 0.01f);
    whole[3333] = -0.9f;  // the loudest, in a later part
    std::vector<float> parts = whole;
    synth::Normalize(whole, 0.6f);
    const std::vector<std::size_t> cuts = {0, 1000, 1000, 3333, 3334, 9000};
    float top = 0;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
        top = synth::Loudest(parts, cuts[i], cuts[i + 1], top);
    EXPECT_FLOAT_EQ(top, 0.9f);
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
        synth::ScaleTo(parts, cuts[i], cuts[i + 1], top, 0.6f);
    EXPECT_EQ(whole, parts);
    EXPECT_FLOAT_EQ(parts[3333], -0.6f);
}

TEST(ClipStepsTest, TheQueueRendersInOrderAndAtLeastAStepEachTime) {
    std::vector<std::string> log;
    ClipRenderQueue queue;
    const ClipRef a = Counted("a", 2, log), b = Counted("b", 3, log);
    queue.Add(a);
    queue.Add(b);
    queue.Add(AudioClip::FromSamples("ready", 1000, {0.5f}));  // nothing to do for it
    EXPECT_EQ(queue.size(), 2u);
    // No time at all still renders one step.
    EXPECT_TRUE(queue.Render(0));
    EXPECT_EQ(log, (std::vector<std::string>{"a0"}));
    EXPECT_TRUE(queue.Render(0));
    EXPECT_TRUE(a->ready());
    EXPECT_FALSE(b->ready());
    // Time enough renders everything that is left; each clip is handed on once ready.
    std::vector<std::string> handed;
    EXPECT_FALSE(queue.Render(10000, [&](const ClipRef& c) {
        EXPECT_TRUE(c->ready());
        handed.push_back(c->name());
    }));
    EXPECT_EQ(handed, std::vector<std::string>{"b"});
    EXPECT_TRUE(b->ready());
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "a1", "b0", "b1", "b2"}));
    EXPECT_FALSE(queue.Render(0));
}

// Readying a finished clip on the device takes a while: a clip finished with
// little of the call's time left is handed on first thing in the next call.
TEST(ClipStepsTest, AClipFinishedLateInACallIsHandedOnAtTheStartOfTheNext) {
    std::vector<std::string> log, handed;
    ClipRenderQueue queue;
    const ClipRef a = Counted("a", 1, log), b = Counted("b", 2, log);
    queue.Add(a);
    queue.Add(b);
    auto hand = [&](const ClipRef& c) { handed.push_back(c->name() + " after " + log.back()); };
    EXPECT_TRUE(queue.Render(0, hand));  // a0: no time left to hand it on
    EXPECT_TRUE(a->ready());
    EXPECT_TRUE(handed.empty());
    EXPECT_TRUE(queue.Render(0, hand));  // a first, then b0
    EXPECT_EQ(handed, std::vector<std::string>{"a after a0"});
    EXPECT_TRUE(queue.Render(0, hand));  // b1 finishes b
    EXPECT_FALSE(queue.empty());
    EXPECT_FALSE(queue.Render(0, hand));
    EXPECT_EQ(handed, (std::vector<std::string>{"a after a0", "b after b1"}));
    EXPECT_TRUE(queue.empty());
}

TEST(ClipStepsTest, AClipAskedForIsRenderedFirst) {
    std::vector<std::string> log;
    ClipRenderQueue queue;
    const ClipRef a = Counted("a", 2, log), b = Counted("b", 2, log), c = Counted("c", 1, log);
    for (const ClipRef& clip : {a, b, c}) queue.Add(clip);
    EXPECT_TRUE(queue.Render(0));  // a0
    c->MarkWanted();               // a voice waits for it
    EXPECT_TRUE(queue.Render(0));
    EXPECT_TRUE(c->ready());
    EXPECT_FALSE(queue.Render(10000));
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "c0", "a1", "b0", "b1"}));
}

}  // namespace
