#include "game/art/SoundArt.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "engine/audio/ClipRenderQueue.h"
#include "engine/audio/Synth.h"
#include "engine/core/WorkerThreads.h"
#include "engine/platform/Worker.h"
#include "game/art/SoundNames.h"

namespace game::art {

namespace {

namespace synth = engine::audio::synth;
using engine::audio::AudioClip;
using engine::audio::ClipRef;

constexpr int kRate = kSoundRate;
constexpr std::array<int, 5> kPentatonic = {0, 2, 4, 7, 9};

using Step = AudioClip::Renderer;

std::size_t Frames(float seconds) {
    return std::size_t(std::lround(seconds * kRate));
}

ClipRef Clip(std::string name, float seconds, Step render) {
    return AudioClip::Make({.name = std::move(name),
                            .sampleRate = kRate,
                            .frames = Frames(seconds),
                            .render = std::move(render)});
}

// A clip rendered in steps (the page renders one step at a time between frames).
ClipRef SteppedClip(std::string name, float seconds, std::vector<Step> steps) {
    return AudioClip::Make({.name = std::move(name),
                            .sampleRate = kRate,
                            .frames = Frames(seconds),
                            .steps = std::move(steps)});
}

// A pad's samples in pieces of this many (about 0.05 s): each piece is a
// short step of the rendering.
constexpr std::size_t kPadPiece = 1024;
// Scanning and scaling are cheap per sample: their steps take longer pieces.
constexpr std::size_t kScalePiece = 65536;

void AddPadSteps(std::vector<Step>& steps, float start, float duration, std::vector<float> hz,
                 float amp) {
    const std::size_t first = std::size_t(std::max(0.0f, start) * kRate);
    const std::size_t last = std::size_t(std::max(0.0f, start + duration) * kRate) + 1;
    // The first piece starts at the buffer's start and the last runs to its
    // end, so the pieces cover the pad whatever the rounding.
    for (std::size_t from = first; from < last; from += kPadPiece) {
        const std::size_t a = from == first ? 0 : from;
        const std::size_t b = from + kPadPiece >= last ? SIZE_MAX : from + kPadPiece;
        steps.push_back([=](std::vector<float>& out) {
            synth::AddPadPart(out, kRate, start, duration, hz, amp, a, b);
        });
    }
}

// synth::Normalize over a clip of `frames` samples, in steps: the loudest
// sample is found piece by piece, then every piece is scaled to `peak`.
void AddNormalizeSteps(std::vector<Step>& steps, std::size_t frames, float peak) {
    auto top = std::make_shared<float>(0.0f);
    for (std::size_t from = 0; from < frames; from += kScalePiece)
        steps.push_back([=](std::vector<float>& out) {
            *top = synth::Loudest(out, from, from + kScalePiece, *top);
        });
    for (std::size_t from = 0; from < frames; from += kScalePiece)
        steps.push_back([=](std::vector<float>& out) {
            synth::ScaleTo(out, from, from + kScalePiece, *top, peak);
        });
}

// --- music ---

struct TrackPlan {
    int root;  // MIDI note of the key
    float bpm;
    int bars;                   // 4 beats each
    std::array<int, 4> chords;  // scale degrees (0-based, of the major scale) of the progression
    std::uint32_t seed;
};

constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};

float TrackSeconds(const TrackPlan& p) {
    return float(p.bars) * 4.0f * 60.0f / p.bpm;
}

// The triad on a scale degree, as MIDI notes above `base`.
std::array<int, 3> Triad(int base, int degree) {
    std::array<int, 3> out{};
    for (int i = 0; i < 3; ++i) {
        const int d = degree + 2 * i;
        out[size_t(i)] = base + kMajor[size_t(d % 7)] + 12 * (d / 7);
    }
    return out;
}

void AddPluckStep(std::vector<Step>& steps, float start, float duration, float hz, float amp,
                  std::uint32_t seed, float brightness) {
    steps.push_back([=](std::vector<float>& out) {
        synth::AddPluck(out, kRate, start, duration, hz, amp, seed, brightness);
    });
}

// A track's notes in the order they are added, each a step (a pad in
// pieces), then the scaling to its loudness.
std::vector<Step> TrackSteps(const TrackPlan& p) {
    std::vector<Step> steps;
    const float beat = 60.0f / p.bpm;
    std::uint32_t rng = p.seed;
    auto next = [&] {
        rng = rng * 1664525u + 1013904223u;
        return rng >> 8;
    };
    int melodyIndex = 5;  // position in the two-octave pentatonic ladder
    for (int bar = 0; bar < p.bars; ++bar) {
        const float t0 = float(bar) * 4 * beat;
        const int degree = p.chords[size_t(bar % 4)];
        const std::array<int, 3> triad = Triad(p.root - 12, degree);
        std::vector<float> padHz;
        for (int n : triad) padHz.push_back(synth::NoteHz(float(n)));
        AddPadSteps(steps, t0, 4 * beat + 0.4f, padHz, 0.10f);
        // Bass on beats 1 and 3.
        for (int b : {0, 2})
            AddPluckStep(steps, t0 + float(b) * beat, 2 * beat, synth::NoteHz(float(triad[0] - 12)),
                         0.30f, next(), 0.3f);
        // The melody: eighth notes with rests, moving mostly by step, and
        // the last bar of each phrase resting on the chord.
        const bool cadence = bar % 4 == 3;
        for (int e = 0; e < 8; ++e) {
            if (cadence && e >= 4) break;
            if (next() % 100 < (e % 2 ? 45u : 15u)) continue;
            const int step = int(next() % 5) - 2;
            melodyIndex = std::clamp(melodyIndex + step, 2, 9);
            const int note = p.root + 12 * (melodyIndex / 5) + kPentatonic[size_t(melodyIndex % 5)];
            const float len = cadence && e == 3 ? 4 * beat : beat;
            AddPluckStep(steps, t0 + float(e) * beat / 2, len, synth::NoteHz(float(note)), 0.22f,
                         next(), 0.6f);
        }
        if (cadence)
            AddPluckStep(steps, t0 + 2 * beat, 2 * beat, synth::NoteHz(float(triad[2] + 12)), 0.16f,
                         next(), 0.5f);
    }
    AddNormalizeSteps(steps, Frames(TrackSeconds(p)), 0.6f);
    return steps;
}

constexpr std::array<TrackPlan, 3> kTracks = {{
    {67, 84, 16, {0, 4, 5, 3}, 0x9e3779b9u},  // G major, I V vi IV, about 46 s
    {65, 76, 16, {0, 3, 5, 4}, 0x85ebca6bu},  // F major, I IV vi V, about 51 s
    {62, 92, 20, {5, 3, 0, 4}, 0xc2b2ae35u},  // D major, vi IV I V, about 52 s
}};

// --- effects ---

struct Whistle {
    float at, length, from, to;
};

ClipRef Chirp(int n, std::vector<Whistle> notes) {
    float end = 0;
    for (const Whistle& w : notes) end = std::max(end, w.at + w.length);
    return Clip(sounds::kChirp + std::to_string(n), end + 0.05f, [notes](std::vector<float>& out) {
        for (const Whistle& w : notes)
            synth::AddSweep(out, kRate, w.at, w.length, w.from, w.to, 0.5f);
        synth::Normalize(out, 0.55f);
    });
}

ClipRef Wings() {
    // Six soft wing beats in half a second, evenly spaced so the loop has no seam.
    constexpr float kLoop = 0.5f;
    return Clip(sounds::kWings, kLoop, [](std::vector<float>& out) {
        for (int i = 0; i < 6; ++i)
            synth::AddNoise(out, kRate, float(i) * kLoop / 6 + 0.005f, 0.07f, 900.0f, 1.0f,
                            0x1234u + unsigned(i) * 77u, {.attack = 0.012f, .decay = 0.025f});
        synth::Normalize(out, 0.35f);
    });
}

ClipRef Selection(int name) {
    // A bright note per name, rising through the scale.
    const int note = 72 + kPentatonic[size_t(name % 5)] + 12 * (name / 5);
    return Clip(std::to_string(name), 0.3f, [note](std::vector<float>& out) {
        synth::AddTone(out, kRate, 0, 0.3f, synth::NoteHz(float(note)), 1.0f,
                       {1.0f, 0.35f, 0.15f, 0.05f}, {.attack = 0.004f, .decay = 0.09f});
        synth::Normalize(out, 0.5f);
    });
}

ClipRef RightAnswer() {
    constexpr float kSeconds = 0.9f;
    std::vector<Step> steps;
    const std::array<int, 3> notes = {79, 84, 88};
    for (size_t i = 0; i < notes.size(); ++i)
        steps.push_back([i, hz = synth::NoteHz(float(notes[i]))](std::vector<float>& out) {
            // A bell: a few partials, the upper ones dying first.
            synth::AddTone(out, kRate, 0.11f * float(i), 0.65f, hz, 1.0f, {1.0f, 0.0f, 0.0f},
                           {.attack = 0.003f, .decay = 0.25f});
            synth::AddTone(out, kRate, 0.11f * float(i), 0.3f, hz * 2.76f, 0.3f, {1.0f},
                           {.attack = 0.002f, .decay = 0.07f});
        });
    AddNormalizeSteps(steps, Frames(kSeconds), 0.55f);
    return SteppedClip(sounds::kRightAnswer, kSeconds, std::move(steps));
}

ClipRef Celebration() {
    constexpr float kSeconds = 2.0f;
    std::vector<Step> steps;
    const std::array<int, 4> rise = {72, 76, 79, 84};
    for (size_t i = 0; i < rise.size(); ++i)
        steps.push_back([i, last = i + 1 == rise.size(),
                         hz = synth::NoteHz(float(rise[i]))](std::vector<float>& out) {
            synth::AddTone(out, kRate, 0.12f * float(i), last ? 1.5f : 0.2f, hz, 1.0f,
                           {1.0f, 0.5f, 0.3f, 0.15f},
                           {.attack = 0.01f, .decay = last ? 0.6f : 0.15f, .release = 0.1f});
        });
    AddPadSteps(steps, 0.36f, 1.6f, {synth::NoteHz(60), synth::NoteHz(64), synth::NoteHz(67)},
                0.25f);
    // Sparkle: short high glints scattered over the chord.
    steps.push_back([](std::vector<float>& out) {
        std::uint32_t rng = 0x51f15eedu;
        for (int i = 0; i < 14; ++i) {
            rng = rng * 1664525u + 1013904223u;
            const float at = 0.4f + float(rng >> 8) / float(1u << 24) * 1.3f;
            const float hz = 2000.0f + float((rng >> 4) % 2500);
            synth::AddTone(out, kRate, at, 0.08f, hz, 0.25f, {1.0f},
                           {.attack = 0.002f, .decay = 0.025f});
        }
    });
    AddNormalizeSteps(steps, Frames(kSeconds), 0.6f);
    return SteppedClip(sounds::kWin, kSeconds, std::move(steps));
}

ClipRef Click() {
    return Clip(sounds::kButton, 0.06f, [](std::vector<float>& out) {
        synth::AddNoise(out, kRate, 0, 0.03f, 2500.0f, 0.6f, 0xc11cu,
                        {.attack = 0.001f, .decay = 0.006f});
        synth::AddTone(out, kRate, 0, 0.05f, 1100.0f, 0.8f, {1.0f},
                       {.attack = 0.001f, .decay = 0.012f});
        synth::Normalize(out, 0.45f);
    });
}

GameSounds Make() {
    GameSounds s;
    for (size_t i = 0; i < kTracks.size(); ++i) {
        const TrackPlan plan = kTracks[i];
        s.music.push_back(AudioClip::Make({.name = sounds::kTheme + std::to_string(i + 1),
                                           .sampleRate = kRate,
                                           .frames = Frames(TrackSeconds(plan)),
                                           .steps = TrackSteps(plan)}));
    }
    s.sfx.push_back(
        Chirp(1, {{0, 0.09f, 2600, 3400}, {0.14f, 0.09f, 2700, 3500}, {0.28f, 0.12f, 2800, 3900}}));
    s.sfx.push_back(Chirp(2, {{0, 0.2f, 3200, 2300}, {0.27f, 0.22f, 3300, 2200}}));
    s.sfx.push_back(Chirp(3, {{0, 0.05f, 3500, 4200},
                              {0.08f, 0.05f, 3500, 4300},
                              {0.16f, 0.05f, 3600, 4300},
                              {0.24f, 0.05f, 3600, 4400},
                              {0.32f, 0.07f, 3700, 4600}}));
    s.sfx.push_back(Chirp(4, {{0, 0.12f, 2400, 3600},
                              {0.16f, 0.1f, 3600, 2800},
                              {0.3f, 0.12f, 2600, 3800},
                              {0.46f, 0.16f, 3800, 2500}}));
    s.sfx.push_back(Wings());
    // The selection notes of the names the branches play (types 6 and 8
    // share "0" and "5").
    for (int name : {0, 1, 2, 3, 4, 5, 7, 9}) s.sfx.push_back(Selection(name));
    s.sfx.push_back(RightAnswer());
    s.sfx.push_back(Celebration());
    s.sfx.push_back(Click());
    return s;
}

}  // namespace

const GameSounds& GameSoundClips() {
    static const GameSounds sounds = Make();
    return sounds;
}

namespace {

// The page's clips still to render, between its frames.
engine::audio::ClipRenderQueue& Pending() {
    static engine::audio::ClipRenderQueue queue;
    return queue;
}

}  // namespace

void RenderSoundsInBackground() {
    static std::once_flag once;
    std::call_once(once, [] {
        const GameSounds& s = GameSoundClips();
        if constexpr (!engine::kHasThreads) {
            for (const ClipRef& c : s.sfx) Pending().Add(c);
            for (const ClipRef& c : s.music) Pending().Add(c);
            return;
        }
        // Lives until the process ends; a clip still rendering then is finished first.
        static engine::Worker worker;
        for (const ClipRef& c : s.sfx) worker.Post([c] { c->Render(); });
        for (const ClipRef& c : s.music) worker.Post([c] { c->Render(); });
    });
}

bool RenderPendingSounds(double milliseconds,
                         const std::function<void(const engine::audio::ClipRef&)>& ready) {
    return Pending().Render(milliseconds, ready);
}

}  // namespace game::art
