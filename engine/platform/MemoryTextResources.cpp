/*
 * Refuses a bad path first, so neither the map nor the fallback sees one, then lets a text held
 * here win over the fallback's.
 */
#include "engine/platform/MemoryTextResources.h"

namespace engine {

TextResult MemoryTextResources::Load(std::string_view path) const {
    const std::string refusal = ResourcePathRefusal(path);
    if (!refusal.empty()) return TextResult::Missing(refusal);
    if (auto it = texts_.find(path); it != texts_.end()) return TextResult{it->second, {}};
    if (fallback_) return fallback_->Load(path);
    return TextResult::Missing("no text resource '" + std::string(path) + "'");
}

}  // namespace engine
