// The game's synthesized sounds: a clip for every name the game plays, music
// that sounds like music, and effects that are heard and told apart.
#include "game/art/SoundArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/audio/Synth.h"
#include "game/core/Bird.h"
#include "game/services/SoundController.h"
#include "game/ui/UIController.h"

namespace {

using engine::audio::ClipRef;
using engine::audio::synth::Rms;
using game::art::GameSoundClips;

const ClipRef* Find(const std::string& name) {
    for (const ClipRef& c : GameSoundClips().sfx)
        if (c->name() == name) return &c;
    return nullptr;
}

// The selection sound a bird type plays (as the branches choose it).
std::string SelectionName(int type) {
    if (type == 0 || type == 6) return "0";
    if (type == 5 || type == 8) return "5";
    return std::to_string(type);
}

TEST(SoundArtTest, EveryNameTheGamePlaysHasAClip) {
    std::vector<std::string> names = {game::SoundController::kSoundButton, game::Bird::kSoundWings,
                                      "rightanswer", game::UIController::kSoundWin};
    for (int n = 1; n <= 4; ++n)
        names.push_back(game::SoundController::kSoundChirp + std::to_string(n));
    for (int type = 0; type <= 9; ++type) names.push_back(SelectionName(type));
    for (const std::string& n : names) EXPECT_NE(Find(n), nullptr) << n;
    std::set<std::string> unique;
    for (const ClipRef& c : GameSoundClips().sfx) EXPECT_TRUE(unique.insert(c->name()).second);
}

// The dominant pitch of a clip's first 0.1 s, by counting zero crossings.
float Pitch(const ClipRef& c) {
    const std::vector<float>& s = c->samples();
    const std::size_t n = std::min<std::size_t>(s.size(), std::size_t(c->sampleRate() / 10));
    int crossings = 0;
    for (std::size_t i = 1; i < n; ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
    return float(crossings) / 2.0f / (float(n) / float(c->sampleRate()));
}

TEST(SoundArtTest, EffectsAreHeardAndTheSelectionNotesDifferInPitch) {
    for (const ClipRef& c : GameSoundClips().sfx) {
        c->Render();
        ASSERT_EQ(c->samples().size(), c->frames());
        EXPECT_GT(Rms(c->samples(), 0, c->frames()), 0.03f) << c->name();
        EXPECT_LT(c->length(), 2.5f) << c->name();
    }
    float last = 0;
    for (const char* n : {"0", "1", "2", "3", "4", "5", "7", "9"}) {
        const float pitch = Pitch(*Find(n));
        EXPECT_GT(pitch, last * 1.05f) << n;  // each name a step higher
        last = pitch;
    }
    // The wing loop beats evenly, so its start and end join without a seam.
    const ClipRef& wings = *Find(game::Bird::kSoundWings);
    const std::vector<float>& w = wings->samples();
    EXPECT_LT(std::abs(w.front()), 0.05f);
    EXPECT_LT(std::abs(w.back()), 0.05f);
}

TEST(SoundArtTest, MusicIsAPlaylistOfLongTracksThatKeepPlaying) {
    const std::vector<ClipRef>& music = GameSoundClips().music;
    ASSERT_GE(music.size(), 2u);
    std::set<std::string> names;
    for (const ClipRef& track : music) {
        names.insert(track->name());
        EXPECT_GE(track->length(), 40.0f);
        EXPECT_LE(track->length(), 60.0f);
        track->Render();
        const std::vector<float>& s = track->samples();
        const std::size_t second = std::size_t(track->sampleRate());
        // Heard all through, and moving: notes come and go every second or two.
        int quietSeconds = 0, changes = 0;
        float previous = 0;
        for (std::size_t at = 0; at + second <= s.size(); at += second / 2) {
            const float level = Rms(s, at, second / 2);
            quietSeconds += level < 0.02f;
            if (std::abs(level - previous) > 0.1f * std::max(level, previous)) ++changes;
            previous = level;
        }
        EXPECT_EQ(quietSeconds, 0) << track->name();
        EXPECT_GT(changes, int(track->length()) / 2) << track->name();
    }
    EXPECT_EQ(names.size(), music.size());
}

// The page renders sounds between its frames, a step at a time: a track
// is many short steps (a note, or a fifth of a second of its pad), so no
// step holds a frame up.
TEST(SoundArtTest, EachTrackRendersInShortSteps) {
    for (const ClipRef& track : GameSoundClips().music) {
        EXPECT_GT(track->stepCount(), std::size_t(track->length() * 5)) << track->name();
        // Stepping gives a whole, ready track.
        while (!track->RenderStep()) {
        }
        EXPECT_EQ(track->stepsDone(), track->stepCount());
        EXPECT_EQ(track->samples().size(), track->frames());
    }
}

}  // namespace
