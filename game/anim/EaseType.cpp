/*
 * Converts an EaseType to the engine's curve through a table filled on first use, by matching the
 * strings of EaseTypeName against those of engine::EaseName. Those strings are therefore lookup
 * keys and not just display text: respell one and its type falls back to the default curve.
 */
#include "game/anim/EaseType.h"

#include <array>
#include <cstring>

namespace game {
namespace {

// Must match the number of EaseType values; one numbered 7 or more would get the default curve
// until this is raised.
constexpr int kEaseTypes = 7;
// The search covers curves numbered up to InOutBounce; one numbered above it would never be
// matched.
constexpr int kLibraryCurves = static_cast<int>(engine::Ease::InOutBounce) + 1;

// For each EaseType value, the library curve whose name it bears, found once
// by comparing names.
const std::array<engine::Ease, kEaseTypes>& Table() {
    static const std::array<engine::Ease, kEaseTypes> table = [] {
        std::array<engine::Ease, kEaseTypes> t{};
        for (int v = 0; v < kEaseTypes; ++v) {
            // Stays in place when no library curve has the name.
            t[v] = engine::kDefaultEase;
            const char* name = EaseTypeName(static_cast<EaseType>(v));
            for (int c = 0; c < kLibraryCurves; ++c)
                if (std::strcmp(engine::EaseName(static_cast<engine::Ease>(c)), name) == 0)
                    t[v] = static_cast<engine::Ease>(c);
        }
        return t;
    }();
    return table;
}

}  // namespace

const char* EaseTypeName(EaseType type) {
    switch (type) {
        case EaseType::Linear:
            return "Linear";
        case EaseType::OutBack:
            return "OutBack";
        case EaseType::InBack:
            return "InBack";
        case EaseType::InOutBack:
            return "InOutBack";
        case EaseType::InOutQuad:
            return "InOutQuad";
        case EaseType::InQuad:
            return "InQuad";
        case EaseType::OutQuad:
            return "OutQuad";
    }
    return "";
}

engine::Ease ToLibraryEase(EaseType type) {
    const int v = static_cast<int>(type);
    if (v < 0 || v >= kEaseTypes) return engine::kDefaultEase;
    return Table()[static_cast<std::size_t>(v)];
}

}  // namespace game
