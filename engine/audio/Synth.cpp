/*
 * Mixes synthesized sounds into a mono buffer that the caller has already sized. A generator turns
 * its start and duration into a clipped index range with Span, then adds its samples there, so
 * sounds may overlap and whatever falls past the end is dropped. Nothing limits the sum while it
 * builds up; Normalize, or Loudest followed by ScaleTo, brings it to a chosen peak once the sounds
 * are in.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace engine::audio::synth {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// A small deterministic generator for noise: values in [-1, 1].
struct Noise {
    // Must not be zero, since the shifts and xors below would then yield zero for good. Seeding
    // with `seed | 1u` ensures that, and makes seeds 2 and 3 give the same noise.
    std::uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state) / 2147483647.5f - 1.0f;
    }
};

// The samples [first, last) a span of seconds covers, clipped to the buffer.
void Span(const std::vector<float>& out, int rate, float start, float duration, std::size_t& first,
          std::size_t& last) {
    const double a = std::max(0.0, double(start) * rate);
    // At rate 44100, start 0.5 and duration 0.25 give samples 22050 to 33075. A negative duration
    // collapses to an empty range here, so `last` is not below `first`.
    const double b = std::max(a, double(start + duration) * rate);
    first = std::min(out.size(), std::size_t(a));
    last = std::min(out.size(), std::size_t(b));
}

// sin(2 pi cycles), the whole cycles taken off first: the sine's own
// reduction of a large argument cost a long sound most of its time.
float SinCycles(float cycles) {
    return std::sin(kTwoPi * (cycles - std::floor(cycles)));
}

// Linear rise to 1, exponential fall, and a release ramp multiplied on top, so a short note can be
// in two stages at once. With attack 0.005 and decay 0.3, the level at t = 0.305 is 1/e, about
// 0.37. The 1e-4 floors prevent division by zero.
float Level(const Envelope& env, float t, float duration) {
    float level = t < env.attack ? t / std::max(env.attack, 1e-4f)
                                 : std::exp(-(t - env.attack) / std::max(env.decay, 1e-4f));
    const float left = duration - t;
    if (left < env.release) level *= std::max(0.0f, left / std::max(env.release, 1e-4f));
    return level;
}

}  // namespace

float NoteHz(float midi) {
    return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f);
}

void AddTone(std::vector<float>& out, int rate, float start, float duration, float hz, float amp,
             const std::vector<float>& harmonics, Envelope env) {
    std::size_t first, last;
    Span(out, rate, start, duration, first, last);
    for (std::size_t i = first; i < last; ++i) {
        const float t = float(i - first) / float(rate);
        float v = 0;
        for (std::size_t h = 0; h < harmonics.size(); ++h)
            v += harmonics[h] * SinCycles(hz * float(h + 1) * t);
        out[i] += amp * Level(env, t, duration) * v;
    }
}

void AddPluck(std::vector<float>& out, int rate, float start, float duration, float hz, float amp,
              std::uint32_t seed, float brightness) {
    std::size_t first, last;
    Span(out, rate, start, duration, first, last);
    // One cycle of the string in whole samples: 44100 / 440 = 100.2 becomes 100. At least 2, so
    // that line[next] is a different cell from line[k].
    const std::size_t period = std::max<std::size_t>(2, std::size_t(float(rate) / hz));
    std::vector<float> line(period);
    Noise noise{seed | 1u};
    // Softened noise: a warmer attack than white noise.
    float prev = 0;
    for (float& s : line) {
        prev = prev * (1.0f - brightness) + noise.Next() * brightness;
        s = prev;
    }
    const float damping = 0.996f;
    std::size_t k = 0;
    for (std::size_t i = first; i < last; ++i) {
        const float t = float(i - first) / float(rate);
        const float fade = std::min(1.0f, (duration - t) / 0.03f);
        const std::size_t next = (k + 1) % period;
        const float s = line[k];
        // The averaging dulls and quiets the stored cycle a little on each pass, which makes the
        // string die away. The output uses `s`, the value from before this write.
        line[k] = damping * 0.5f * (s + line[next]);
        k = next;
        out[i] += amp * std::max(0.0f, fade) * s;
    }
}

void AddSweep(std::vector<float>& out, int rate, float start, float duration, float fromHz,
              float toHz, float amp) {
    std::size_t first, last;
    Span(out, rate, start, duration, first, last);
    // Accumulated step by step because the frequency changes per sample; multiplying the current
    // frequency by t would bend the pitch wrongly.
    double phase = 0;
    for (std::size_t i = first; i < last; ++i) {
        const float t = float(i - first) / float(rate);
        const float u = duration > 0 ? t / duration : 0;
        // Eased glide, a fast vibrato, a rounded start and end.
        const float glide = u * u * (3 - 2 * u);
        const float hz =
            (fromHz + (toHz - fromHz) * glide) * (1.0f + 0.01f * std::sin(kTwoPi * 28 * t));
        phase += double(hz) / rate;
        const float shape = std::sin(3.14159265f * std::min(1.0f, u));
        out[i] += amp * shape * float(std::sin(kTwoPi * phase));
    }
}

void AddPad(std::vector<float>& out, int rate, float start, float duration,
            const std::vector<float>& hz, float amp) {
    AddPadPart(out, rate, start, duration, hz, amp, 0, out.size());
}

void AddPadPart(std::vector<float>& out, int rate, float start, float duration,
                const std::vector<float>& hz, float amp, std::size_t from, std::size_t to) {
    std::size_t first, last;
    Span(out, rate, start, duration, first, last);
    // The fades take 30% of the pad, at most 0.8 seconds: 0.6 for a 2 second pad.
    const float fade = std::min(0.8f, duration * 0.3f);
    for (std::size_t i = std::max(first, from); i < std::min(last, to); ++i) {
        // Time counts from the pad's own first sample, not from `from`, so separately rendered
        // pieces agree in phase and level.
        const float t = float(i - first) / float(rate);
        float level = std::min(1.0f, std::min(t, duration - t) / fade);
        float v = 0;
        for (float f : hz)
            v += SinCycles(f * 0.997f * t) + SinCycles(f * 1.003f * t) +
                 0.3f * SinCycles(f * 2.0f * t);
        out[i] += amp * std::max(0.0f, level) * v / float(std::max<std::size_t>(1, hz.size()));
    }
}

void AddNoise(std::vector<float>& out, int rate, float start, float duration, float cutoffHz,
              float amp, std::uint32_t seed, Envelope env) {
    std::size_t first, last;
    Span(out, rate, start, duration, first, last);
    Noise noise{seed | 1u};
    // The filter's step per sample: a 1000 Hz cutoff at rate 44100 gives about 0.133, so `y` moves
    // 13% of the way to each new noise value.
    const float a = 1.0f - std::exp(-kTwoPi * cutoffHz / float(rate));
    float y = 0;
    for (std::size_t i = first; i < last; ++i) {
        const float t = float(i - first) / float(rate);
        y += a * (noise.Next() - y);
        out[i] += amp * Level(env, t, duration) * y;
    }
}

void Normalize(std::vector<float>& out, float peak) {
    ScaleTo(out, 0, out.size(), Loudest(out, 0, out.size(), 0), peak);
}

// To scan a clip in parts, pass each result as the next call's `top`. Scaling has to wait for the
// final value, or parts would get different factors.
float Loudest(const std::vector<float>& out, std::size_t from, std::size_t to, float top) {
    for (std::size_t i = from; i < std::min(out.size(), to); ++i)
        top = std::max(top, std::abs(out[i]));
    return top;
}

void ScaleTo(std::vector<float>& out, std::size_t from, std::size_t to, float top, float peak) {
    // A silent range has no peak to scale from and stays as it is.
    if (top <= 0) return;
    const float k = peak / top;
    for (std::size_t i = from; i < std::min(out.size(), to); ++i) out[i] *= k;
}

float Rms(const std::vector<float>& samples, std::size_t from, std::size_t count) {
    const std::size_t end = std::min(samples.size(), from + count);
    if (from >= end) return 0;
    // Summed in double, so that small squares are not lost against a large running total.
    double sum = 0;
    for (std::size_t i = from; i < end; ++i) sum += double(samples[i]) * samples[i];
    return float(std::sqrt(sum / double(end - from)));
}

}  // namespace engine::audio::synth
