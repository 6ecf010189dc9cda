#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace engine::audio {

namespace {
const std::vector<float> kNoSamples;
}

AudioClip::AudioClip(Desc desc)
    : name_(std::move(desc.name)),
      sampleRate_(desc.sampleRate),
      frames_(desc.frames),
      render_(std::move(desc.render)) {}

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
    if (ready()) return;
    std::lock_guard lock(renderMutex_);
    if (ready()) return;
    std::vector<float> out(frames_, 0.0f);
    if (render_) render_(out);
    out.resize(frames_, 0.0f);  // a renderer never changes the length
    for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
    samples_ = std::move(out);
    render_ = nullptr;
    ready_.store(true, std::memory_order_release);
}

const std::vector<float>& AudioClip::samples() const {
    return ready() ? samples_ : kNoSamples;
}

}  // namespace engine::audio
