// Audio sources over a device that records what it is told: one-shots that
// overlap, the loop, volume and mute applied to everything the source plays.
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

using engine::audio::AudioClip;
using engine::audio::AudioSource;
using engine::audio::ClipRef;
using engine::audio::VoiceId;

// Voices here are plain records. Ids come from ++last, so the first is 1 and a destroyed id is not
// handed out again. Play, Stop and SetGain look the voice up with at(), which throws for an id
// that was not created or was destroyed, so such a call fails the test. No time passes in the
// device: a voice keeps playing until Stop or DestroyVoice, whatever the length of its clip.
class RecordingDevice final : public engine::audio::IAudioDevice {
public:
    struct Voice {
        ClipRef clip;
        bool loop = false, playing = false;
        float gain = 1;
        int starts = 0;
    };
    bool audible() const override { return true; }
    VoiceId CreateVoice() override {
        voices[++last] = {};
        return last;
    }
    void DestroyVoice(VoiceId v) override { voices.erase(v); }
    void Play(VoiceId v, const ClipRef& c, bool loop) override {
        Voice& x = voices.at(v);
        x.clip = c;
        x.loop = loop;
        x.playing = true;
        ++x.starts;
    }
    void Stop(VoiceId v) override { voices.at(v).playing = false; }
    void SetGain(VoiceId v, float g) override { voices.at(v).gain = g; }
    int Playing() const {
        int n = 0;
        for (const auto& [id, v] : voices) n += v.playing;
        return n;
    }
    // A std::map keeps references to its elements valid while others are added or erased, so a
    // test can hold one Voice across several calls. begin() is the lowest id, the voice created
    // first.
    std::map<VoiceId, Voice> voices;
    VoiceId last = 0;
};

ClipRef Clip(const char* name, float seconds) {
    // At 100 samples a second the buffer's size sets the length: 0.5 seconds gives 50 samples.
    return AudioClip::FromSamples(name, 100, std::vector<float>(std::size_t(seconds * 100), 0.5f));
}

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() : engine_(Table()) {
        source = engine_.CreateObject("Speaker")->AddComponent<AudioSource>();
    }
    engine::Services Table() {
        engine::Services s;
        s.audio = &device;
        return s;
    }
    // Whole frames of 1/60 second: 0.25 seconds becomes 15 frames, and a fraction of a frame is
    // dropped.
    void Seconds(float s) { engine_.StepFrames(int(s * 60), 1.0f / 60); }

    // Declared before engine_, because Table() hands out its address while engine_ is constructed,
    // and because it must outlive the engine that holds that address.
    RecordingDevice device;
    engine::Engine engine_;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, OneShotsOverlapOnOneSourceAndEachEndsByItself) {
    const ClipRef a = Clip("a", 1), b = Clip("b", 0.5f);
    source->PlayOneShot(a);
    Seconds(0.25f);
    source->PlayOneShot(b);
    source->PlayOneShot(b);
    EXPECT_EQ(source->oneShotsPlaying(), 3);
    EXPECT_EQ(device.Playing(), 3);
    Seconds(0.5f);  // both b's are over, a still sounds
    // Both b's began at 0.25 seconds and last 0.5, so they are due at 0.75, the moment now
    // reached; a has 0.25 seconds left.
    EXPECT_EQ(source->oneShotsPlaying(), 1);
    // A finished voice is used again rather than a new one made.
    source->PlayOneShot(b);
    EXPECT_EQ(device.voices.size(), 3u);
    EXPECT_FALSE(source->isPlaying());  // one-shots are not the source's clip
}

TEST_F(AudioSourceTest, ManyOneShotsAtOnceTakeAtMostTheirShareOfVoices) {
    const ClipRef a = Clip("a", 5);
    // No frame is stepped between the calls and the clip lasts 5 seconds, so no voice can come
    // free by finishing; the limit alone holds the count down.
    for (int i = 0; i < 20; ++i) source->PlayOneShot(a);
    EXPECT_EQ(device.voices.size(), std::size_t(AudioSource::kMaxOneShots));
    EXPECT_EQ(source->oneShotsPlaying(), AudioSource::kMaxOneShots);
}

TEST_F(AudioSourceTest, AClipPlaysOnceOrLoopsUntilStopped) {
    source->clip(Clip("theme", 1));
    source->Play();
    Seconds(0.5f);
    EXPECT_TRUE(source->isPlaying());
    // The tolerance is a little over one frame, which is about 0.017 seconds.
    EXPECT_NEAR(source->time(), 0.5f, 0.02f);
    Seconds(0.6f);
    EXPECT_FALSE(source->isPlaying());

    source->loop(true);
    source->Play();
    Seconds(2.5f);
    EXPECT_TRUE(source->isPlaying());
    // 2.5 seconds of a 1 second loop wrap twice and leave 0.5.
    EXPECT_NEAR(source->time(), 0.5f, 0.05f);
    const RecordingDevice::Voice& v = device.voices.begin()->second;
    EXPECT_TRUE(v.loop);
    // One start for the single play and one for the loop: wrapping round does not ask the device
    // to play again, and both plays used the same voice.
    EXPECT_EQ(v.starts, 2);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(device.voices.begin()->second.playing);
}

// Started again in the frame it started, a clip is already starting from its
// beginning: the device is asked once. A later frame, another clip or a stop
// in between starts it anew.
TEST_F(AudioSourceTest, PlayedAgainInTheSameFrameTheClipStartsOnce) {
    const ClipRef wings = Clip("wings", 0.5f), chirp = Clip("chirp", 0.5f);
    source->loop(true);
    source->clip(wings);
    for (int bird = 0; bird < 40; ++bird) source->Play();
    const RecordingDevice::Voice& v = device.voices.begin()->second;
    EXPECT_EQ(v.starts, 1);
    source->clip(chirp);
    source->Play();
    EXPECT_EQ(v.starts, 2);
    EXPECT_EQ(v.clip, chirp);
    source->Stop();
    source->Play();
    EXPECT_EQ(v.starts, 3);
    EXPECT_TRUE(v.playing);
    // Six frames pass, so the next Play counts as a new start and the one after it adds nothing: 3
    // becomes 4, with the time back at 0.
    Seconds(0.1f);
    source->Play();
    source->Play();
    EXPECT_EQ(v.starts, 4);
    EXPECT_NEAR(source->time(), 0.0f, 1e-6f);
}

TEST_F(AudioSourceTest, VolumeAndMuteReachEverythingTheSourcePlays) {
    source->clip(Clip("theme", 10));
    source->loop(true);
    source->Play();
    // A one-shot's own volume multiplies the source's: 0.5 * 0.7 gives the 0.35 expected below.
    source->PlayOneShot(Clip("chirp", 5), 0.5f);
    source->volume(0.7f);
    for (const auto& [id, v] : device.voices)
        EXPECT_FLOAT_EQ(v.gain, v.clip->name() == "theme" ? 0.7f : 0.35f);
    source->mute(true);
    for (const auto& [id, v] : device.voices) EXPECT_EQ(v.gain, 0.0f);
    EXPECT_TRUE(source->isPlaying());  // a muted source plays on
    // The volume set before muting is kept, so the gain returns to 0.7 without being set again.
    source->mute(false);
    EXPECT_FLOAT_EQ(device.voices.begin()->second.gain, 0.7f);
    source->volume(3.0f);  // kept within 0 to 1
    EXPECT_EQ(source->volume(), 1.0f);
}

// With no device given to the engine, the source still has to keep time itself: 70 frames are
// about 1.17 seconds, past the end of both 1 second clips.
TEST(AudioSourceWithoutDevice, AnswersAsIfItPlayedSilently) {
    engine::Engine e;
    auto* s = e.CreateObject("Speaker")->AddComponent<AudioSource>();
    s->clip(Clip("theme", 1));
    s->Play();
    s->PlayOneShot(Clip("a", 1));
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->oneShotsPlaying(), 1);
    e.StepFrames(70, 1.0f / 60);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->oneShotsPlaying(), 0);
}

// The length is known before rendering, 500 frames / 1000 per second = 0.5, while the samples stay
// empty until Render. The renderer writes 3.0 and the clip holds 1.0, so the range is enforced
// after the renderer has run.
TEST(AudioClipTest, ARenderedClipHasItsLengthAndStaysInRange) {
    const ClipRef c = AudioClip::Make(
        {.name = "tone", .sampleRate = 1000, .frames = 500, .render = [](std::vector<float>& out) {
             for (float& s : out) s = 3.0f;
         }});
    EXPECT_FLOAT_EQ(c->length(), 0.5f);
    EXPECT_FALSE(c->ready());
    EXPECT_TRUE(c->samples().empty());
    c->Render();
    ASSERT_TRUE(c->ready());
    ASSERT_EQ(c->samples().size(), 500u);
    EXPECT_EQ(c->samples()[0], 1.0f);
}

}  // namespace
