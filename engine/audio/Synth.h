// Small building blocks for synthesized clips, all adding into a mono float
// buffer at a sample rate: tones with harmonics and an envelope, plucked
// strings, swept whistles, soft pads and filtered noise bursts. Pure
// functions of their arguments (noise from a seed), so a clip renders the
// same on every machine and thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::audio::synth {

// The frequency of a MIDI note number (69 = A4 = 440 Hz).
float NoteHz(float midi);

struct Envelope {
    float attack = 0.005f;  // seconds to full level
    float decay = 0.3f;     // seconds for the level to fall by 1/e after the attack
    float release = 0.02f;  // fade at the end of the note
};

// A note from `start` for `duration` seconds: sines at `hz` and its
// harmonics (amplitudes `harmonics[i]` for (i + 1) * hz), shaped by `env`.
void AddTone(std::vector<float>& out, int rate, float start, float duration, float hz, float amp,
             const std::vector<float>& harmonics, Envelope env);

// A plucked string (a delay line fed with noise, averaged: Karplus-Strong).
void AddPluck(std::vector<float>& out, int rate, float start, float duration, float hz, float amp,
              std::uint32_t seed, float brightness = 0.5f);

// A whistle whose pitch glides from `fromHz` to `toHz`, with a little vibrato.
void AddSweep(std::vector<float>& out, int rate, float start, float duration, float fromHz,
              float toHz, float amp);

// A held chord: slightly detuned sines per note, slow fade in and out.
void AddPad(std::vector<float>& out, int rate, float start, float duration,
            const std::vector<float>& hz, float amp);
// Only the pad's samples in [from, to) of the buffer: pieces that cover a
// span add up to exactly the whole pad over it.
void AddPadPart(std::vector<float>& out, int rate, float start, float duration,
                const std::vector<float>& hz, float amp, std::size_t from, std::size_t to);

// Noise through a one-pole low-pass at `cutoffHz`, with `env`.
void AddNoise(std::vector<float>& out, int rate, float start, float duration, float cutoffHz,
              float amp, std::uint32_t seed, Envelope env);

// Scales the buffer so its loudest sample is `peak`.
void Normalize(std::vector<float>& out, float peak);
// The same in parts, for a clip rendered a step at a time: the loudest
// sample of [from, to) (at least `top`), then [from, to) scaled from `top` to `peak`.
float Loudest(const std::vector<float>& out, std::size_t from, std::size_t to, float top);
void ScaleTo(std::vector<float>& out, std::size_t from, std::size_t to, float top, float peak);

// Root mean square of samples [from, from + count).
float Rms(const std::vector<float>& samples, std::size_t from, std::size_t count);

}  // namespace engine::audio::synth
