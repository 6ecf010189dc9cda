#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace engine::audio {

namespace {
const std::vector<float> kNoSamples;
}

AudioClip::AudioClip(Desc desc)
    : name_(std::move(desc.name)), sampleRate_(desc.sampleRate), frames_(desc.frames) {
    if (desc.render) steps_.push_back(std::move(desc.render));
    for (Renderer& step : desc.steps)
        if (step) steps_.push_back(std::move(step));
    // Last, every sample is kept in [-1, 1]: the last step does it for the
    // first piece of the samples, and each further piece is a step of its
    // own, so a long clip's steps stay as short as a short one's.
    constexpr std::size_t kPiece = 65536;
    auto clamp = [](std::vector<float>& out, std::size_t from) {
        for (std::size_t i = from; i < std::min(out.size(), from + kPiece); ++i)
            out[i] = std::clamp(out[i], -1.0f, 1.0f);
    };
    if (!steps_.empty()) {
        steps_.back() = [last = std::move(steps_.back()), clamp](std::vector<float>& out) {
            last(out);
            clamp(out, 0);
        };
        for (std::size_t from = kPiece; from < frames_; from += kPiece)
            steps_.push_back([from, clamp](std::vector<float>& out) { clamp(out, from); });
    }
    stepCount_ = steps_.size();
}

std::shared_ptr<AudioClip> AudioClip::Make(Desc desc) {
    return std::make_shared<AudioClip>(std::move(desc));
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int sampleRate,
                                                  std::vector<float> samples) {
    auto clip = Make({.name = std::move(name), .sampleRate = sampleRate, .frames = samples.size()});
    clip->samples_ = std::move(samples);
    clip->ready_.store(true, std::memory_order_release);
    return clip;
}

void AudioClip::Render() {
    while (!RenderStep()) {
    }
}

bool AudioClip::RenderStep() {
    if (ready()) return true;
    std::lock_guard lock(renderMutex_);
    if (ready()) return true;
    // The buffer fills in samples_ and is published only once complete.
    if (nextStep_ == 0) samples_.assign(frames_, 0.0f);
    if (nextStep_ < steps_.size()) {
        steps_[nextStep_++](samples_);
        samples_.resize(frames_, 0.0f);  // a renderer never changes the length
        if (nextStep_ < steps_.size()) return false;
    }
    steps_.clear();
    nextStep_ = stepCount_;
    ready_.store(true, std::memory_order_release);
    return true;
}

std::size_t AudioClip::stepsDone() const {
    std::lock_guard lock(renderMutex_);
    return nextStep_;
}

const std::vector<float>& AudioClip::samples() const {
    return ready() ? samples_ : kNoSamples;
}

}  // namespace engine::audio
