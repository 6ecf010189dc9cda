// A sound clip: mono samples at a sample rate, with a name. A clip can be
// made from samples, or from a description whose samples are rendered later
// (synthesized clips): its name and length are known at once, so the game can
// schedule with it, and its samples come when Render() has run, on a worker
// thread or on the main thread. A long clip can be described in steps, each
// adding its share of the samples, so that a thread that also draws frames
// renders it a step at a time (RenderStep) and no frame waits long. A device
// plays a clip only once it is ready.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine::audio {

class AudioClip {
public:
    using Renderer = std::function<void(std::vector<float>& out)>;  // fills out.size() samples

    struct Desc {
        std::string name{};
        int sampleRate = 22050;
        std::size_t frames = 0;  // the clip's length in samples
        Renderer render{};       // fills the samples, in [-1, 1]
        // Or the same in steps, run in this order into one buffer (after `render`, if both).
        std::vector<Renderer> steps{};
    };

    static std::shared_ptr<AudioClip> Make(Desc desc);
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int sampleRate,
                                                  std::vector<float> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    std::size_t frames() const { return frames_; }
    // Seconds.
    float length() const { return sampleRate_ > 0 ? float(frames_) / float(sampleRate_) : 0.0f; }

    // Renders the samples once (any thread; later calls return at once).
    void Render();
    // Renders the next step only; true once the clip is ready.
    bool RenderStep();
    // The steps the whole clip takes, and those run so far.
    std::size_t stepCount() const { return stepCount_; }
    std::size_t stepsDone() const;
    bool ready() const { return ready_.load(std::memory_order_acquire); }
    // Asked for before it was ready: whoever renders clips a step at a time takes it first.
    void MarkWanted() { wanted_.store(true, std::memory_order_relaxed); }
    bool wanted() const { return wanted_.load(std::memory_order_relaxed); }
    // The samples; empty until ready.
    const std::vector<float>& samples() const;

    explicit AudioClip(Desc desc);

private:
    std::string name_;
    int sampleRate_;
    std::size_t frames_;
    std::vector<Renderer> steps_;  // what is left to run, from nextStep_
    std::size_t stepCount_ = 0, nextStep_ = 0;
    mutable std::mutex renderMutex_;
    std::vector<float> samples_;
    std::atomic<bool> ready_{false}, wanted_{false};
};

using ClipRef = std::shared_ptr<AudioClip>;

}  // namespace engine::audio
