// Text resources a test hands over by path. A path it does not hold goes to
// the fallback (the real asset files in the headless bundle) when there is
// one.
#pragma once

#include <map>
#include <string>

#include "engine/platform/ITextResources.h"

namespace engine {

class MemoryTextResources final : public ITextResources {
public:
    explicit MemoryTextResources(const ITextResources* fallback = nullptr) : fallback_(fallback) {}

    TextResult Load(std::string_view path) const override;

    void Set(std::string path, std::string text) { texts_[std::move(path)] = std::move(text); }
    void Remove(const std::string& path) { texts_.erase(path); }
    // Paths this store does not hold and the fallback holds are still found.
    void fallback(const ITextResources* value) { fallback_ = value; }

private:
    const ITextResources* fallback_;
    std::map<std::string, std::string, std::less<>> texts_;
};

}  // namespace engine
