// What the store targets start from: a good copy of the store at a level, and
// the fuzzer's bytes split into the store's text and its backup. The first
// byte chooses: odd, the rest is cut in two, the store's text and a damaged
// backup; even, the rest is the store's text over a good backup (level 9).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/PreferenceJson.h"

namespace fuzz {

// A good store text: coins and a level.
inline std::string StoreCopy(int level) {
    return engine::PreferencesToJson({{"coin", level * 20}, {"level", level}});
}

struct StoreInput {
    std::string main;
    std::string backup;
    bool damageBackup = false;
};

// Nothing for an empty input.
inline std::optional<StoreInput> SplitStoreInput(const uint8_t* data, size_t size) {
    if (size == 0) return std::nullopt;
    StoreInput in;
    in.damageBackup = data[0] & 1;
    in.main.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    in.backup = StoreCopy(9);
    if (in.damageBackup) {
        in.backup = in.main.substr(in.main.size() / 2);
        in.main.resize(in.main.size() / 2);
    }
    return in;
}

}  // namespace fuzz
