// The sound controller in the game scene, on the silent device: what its
// sources play, the playlist, the chirp timer and the two stored switches.
#include "game/services/SoundController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/Bird.h"
#include "tests/game/GameFixture.h"

namespace {

using engine::audio::AudioClip;
using engine::audio::ClipRef;
using game::SoundController;
using perch_test::GameFixture;

ClipRef Silence(const char* name, float seconds) {
    // At 100 samples a second the count is seconds times 100, so 1.5 seconds gives 150 samples,
    // all zero because the vector value-initialises them.
    return AudioClip::FromSamples(name, 100, std::vector<float>(std::size_t(seconds * 100)));
}

TEST(SoundControllerTest, WithEffectsOffAStopRequestIsIgnoredAndTheLoopPlaysOnSilently) {
    GameFixture game;
    game.Start();
    SoundController& sc = *SoundController::Instance();
    sc.PlaySoundLoop(game::Bird::kSoundWings, true);
    engine::audio::AudioSource* loop = sc.loopSource();
    ASSERT_NE(loop, nullptr);
    ASSERT_TRUE(loop->isPlaying());
    EXPECT_EQ(loop->volume(), 1.0f);

    // Turning effects off sets the loop's volume to 0 and leaves the source playing, so the stop
    // request that follows is the one being ignored.
    sc.Sound(false);
    sc.PlaySoundLoop(game::Bird::kSoundWings, false);
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_EQ(loop->volume(), 0.0f);
    // Nothing new starts while effects are off.
    const std::size_t records = sc.played().size();
    // The effect source may still be null at this point, which counts as no one-shots playing.
    const int oneShots = sc.effectSource() ? sc.effectSource()->oneShotsPlaying() : 0;
    sc.PlaySound("rightanswer");
    EXPECT_EQ(sc.played().size(), records);
    EXPECT_EQ(sc.effectSource() ? sc.effectSource()->oneShotsPlaying() : 0, oneShots);

    game.Seconds(2);
    sc.Sound(true);  // audible again, until the next stop request
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_EQ(loop->volume(), 1.0f);
    EXPECT_TRUE(sc.IsLooping(game::Bird::kSoundWings));
    // The same request that was ignored above is honoured now that effects are on.
    sc.PlaySoundLoop(game::Bird::kSoundWings, false);
    EXPECT_FALSE(loop->isPlaying());
}

TEST(SoundControllerTest, ThePlaylistStopsAdvancingOnceThePickerRepeatsTheClip) {
    GameFixture game;
    game.Load();
    SoundController& sc = *SoundController::Instance();
    const ClipRef a = Silence("A", 1.0f), b = Silence("B", 1.5f);
    // Replaces the scene's music with two short clips, so that many playlist steps fit into the
    // simulated minute.
    sc.music = game::RandomList<ClipRef>{a, b};
    engine::audio::AudioSource* theme = sc.MainTheme.get();
    ASSERT_NE(theme, nullptr);
    std::vector<std::string> changes;
    long lastChange = 0;
    // 60 * 60 frames are one minute at 60 frames a second, stepped singly so that the frame of
    // each change is known.
    for (int frame = 1; frame <= 60 * 60; ++frame) {
        game.Frames(1);
        const std::string now = theme->clip() ? theme->clip()->name() : "";
        // Only a change of name is recorded, so a clip picked again leaves lastChange where it
        // was. The first entry is whatever plays on the first frame, hence two entries for one
        // real move.
        if (changes.empty() || changes.back() != now) {
            changes.push_back(now);
            lastChange = frame;
        }
    }
    ASSERT_GE(changes.size(), 2u) << "the playlist never moved on";
    // It moved on, then the picker handed back the clip it played: that clip
    // loops on and nothing changes for the rest of the minute.
    const float stayed = float(60 * 60 - lastChange) / 60.0f;
    // If the last change came at frame 1200, for example, the clip stayed for (3600 - 1200) / 60 =
    // 40 seconds.
    EXPECT_GT(stayed, 20.0f) << changes.size() << " changes";
    EXPECT_TRUE(theme->isPlaying());
    EXPECT_TRUE(theme->loop());
    EXPECT_FLOAT_EQ(theme->volume(), SoundController::kMusicVolume);
}

TEST(SoundControllerTest, MusicOffMutesTheSourceWithoutStoppingThePlaylist) {
    GameFixture game;
    game.Start();
    SoundController& sc = *SoundController::Instance();
    engine::audio::AudioSource* theme = sc.MainTheme.get();
    const ClipRef playing = theme->clip();
    ASSERT_TRUE(playing);
    sc.Music(false);
    EXPECT_TRUE(theme->mute());
    EXPECT_TRUE(theme->isPlaying());
    // The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(game.prefs().GetInt("music", -1), 0);
    // One second more than the clip's length carries the source past the clip's end while it is
    // muted.
    game.Seconds(playing->length() + 1);  // the playlist's next step comes meanwhile
    sc.Music(true);
    EXPECT_FALSE(theme->mute());
    EXPECT_TRUE(theme->isPlaying());
    EXPECT_EQ(game.prefs().GetInt("music", -1), 1);
}

struct SoundSwitchCase {
    const char* name;
    const char* key;
    // Music and Sound each have a getter and a setter under one name; the lambdas in the table
    // pick the setter by passing a bool.
    void (*set)(SoundController&, bool);
};

class SoundSwitchTest : public ::testing::TestWithParam<SoundSwitchCase> {};

TEST_P(SoundSwitchTest, ASwitchSetToItsOwnValueWritesNothing) {
    GameFixture game;
    game.Start();
    SoundController& sc = *SoundController::Instance();
    const SoundSwitchCase& c = GetParam();
    // With the key removed, HasKey shows whether the next call wrote anything, even if the value
    // would have been the same.
    game.prefs().DeleteKey(c.key);
    c.set(sc, true);  // on already
    EXPECT_FALSE(game.prefs().HasKey(c.key));
    c.set(sc, false);
    EXPECT_EQ(game.prefs().GetInt(c.key, -1), 0);
    // The key is removed again to check the same rule from the off state.
    game.prefs().DeleteKey(c.key);
    c.set(sc, false);
    EXPECT_FALSE(game.prefs().HasKey(c.key));
    c.set(sc, true);
    EXPECT_EQ(game.prefs().GetInt(c.key, -1), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, SoundSwitchTest,
    ::testing::Values(
        SoundSwitchCase{"Music", "music", [](SoundController& s, bool v) { s.Music(v); }},
        SoundSwitchCase{"Sound", "sound", [](SoundController& s, bool v) { s.Sound(v); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoundControllerTest, StoredSwitchesOffApplyAtCreation) {
    GameFixture game;
    // The switches are stored before Load because the controller has to find them when it is
    // created.
    game.prefs().SetInt("music", 0);
    game.prefs().SetInt("sound", 0);
    game.Load();
    SoundController& sc = *SoundController::Instance();
    EXPECT_FALSE(sc.Music());
    EXPECT_FALSE(sc.Sound());
    EXPECT_TRUE(sc.MainTheme->mute());
}

TEST(SoundControllerTest, ANameNoClipBearsPlaysNothing) {
    GameFixture game;
    game.Start();
    SoundController& sc = *SoundController::Instance();
    const std::size_t records = sc.played().size();
    sc.PlaySound("no such sound");
    sc.PlaySoundLoop("no such sound", true);
    EXPECT_EQ(sc.played().size(), records);
    // No loop has been started, so the loop source may be null; a source that exists but is silent
    // passes as well.
    EXPECT_FALSE(sc.loopSource() && sc.loopSource()->isPlaying());
}

TEST(SoundControllerTest, BirdsChirpFromOneSecondOnWithThreeSecondsBetween) {
    GameFixture game;
    game.Load();
    game.Seconds(30);
    SoundController& sc = *SoundController::Instance();
    // These point into the controller's own record, so they are used only before the game is
    // stepped further.
    std::vector<const SoundController::Played*> chirps;
    for (const SoundController::Played& p : sc.played())
        if (p.name.starts_with(SoundController::kSoundChirp)) chirps.push_back(&p);
    ASSERT_GE(chirps.size(), 4u);
    // At 60 frames a second, one second after frame 1 is frame 61, with one frame allowed either
    // way.
    EXPECT_NEAR(chirps[0]->frame, 61, 1);  // one second after the first frame
    for (std::size_t i = 1; i < chirps.size(); ++i) {
        // The pause runs from the end of the previous chirp, so its clip length is part of the
        // gap: a clip of 0.5 seconds gives 3.5 seconds, or 210 frames. The tolerance of 0.05
        // seconds is three frames.
        const float length = sc.audioDic.at(chirps[i - 1]->name)->length();
        EXPECT_NEAR(float(chirps[i]->frame - chirps[i - 1]->frame) / 60.0f, length + 3.0f, 0.05f);
    }
    // The timer runs on with effects off; only the playing is skipped.
    sc.Sound(false);
    game.Seconds(10);
    // Counted just before effects return, so any growth in the next five seconds comes from sounds
    // played after that.
    const std::size_t quiet = sc.played().size();
    sc.Sound(true);
    game.Seconds(5);
    EXPECT_GT(sc.played().size(), quiet);
}

TEST(SoundControllerTest, OneShotEffectsShareOneSource) {
    GameFixture game;
    game.Start();
    SoundController& sc = *SoundController::Instance();
    sc.PlaySound("rightanswer");
    sc.PlaySound("rightanswer");
    sc.PlaySound(SoundController::kSoundButton);
    ASSERT_NE(sc.effectSource(), nullptr);
    // No frame passes between the three calls, so all three are still sounding, the repeated one
    // included. At least three is asked for, as the game may have started others.
    EXPECT_GE(sc.effectSource()->oneShotsPlaying(), 3);
    // The total for the whole engine stays at three; a source of its own for each effect would
    // push it higher.
    EXPECT_EQ(game.engine().FindObjectsOfType<engine::audio::AudioSource>().size(), 3u);
}

}  // namespace
