// A sound clip: mono samples at a sample rate, with a name. A clip can be
// made from samples, or from a description whose samples are rendered later
// (synthesized clips): its name and length are known at once, so the game can
// schedule with it, and its samples come when Render() has run, on a worker
// thread or on the main thread. A device plays a clip only once it is ready.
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
    bool ready() const { return ready_.load(std::memory_order_acquire); }
    // The samples; empty until ready.
    const std::vector<float>& samples() const;

    explicit AudioClip(Desc desc);

private:
    std::string name_;
    int sampleRate_;
    std::size_t frames_;
    Renderer render_;
    std::mutex renderMutex_;
    std::vector<float> samples_;
    std::atomic<bool> ready_{false};
};

using ClipRef = std::shared_ptr<AudioClip>;

}  // namespace engine::audio
