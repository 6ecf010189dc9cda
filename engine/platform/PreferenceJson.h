// The text form of a preference store, shared by every store that keeps its
// values as text (a file on the desktop, localStorage in a browser):
//   {"ints": {"level": 3}, "floats": {"volume": 0.5}, "strings": {"Stack_001": "selected"}}
// Each section keeps the value type, so an int stays an int across a restart.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/IPreferenceStore.h"

namespace engine {

std::string PreferencesToJson(const std::vector<PrefEntry>& entries);

struct PreferenceParse {
    // Empty when the text is a store; else why it is not (then nothing else
    // is filled in).
    std::string error;
    std::vector<PrefEntry> entries;
    // Lines about single entries that were left out (a value of the wrong
    // kind, an int out of range); the rest of the store still loads.
    std::vector<std::string> skipped;

    bool ok() const { return error.empty(); }
};

PreferenceParse ParsePreferences(std::string_view text);

}  // namespace engine
