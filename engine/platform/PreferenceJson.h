// The text form of a preference store, shared by every store that keeps its
// values as text (a file on the desktop, localStorage in a browser):
//   {"checksum": "crc32:5d0e33a1", "floats": {"volume": 0.5}, "format": 2,
//    "ints": {"level": 3}, "strings": {"Stack_001": "selected"}}
// Each section keeps the value type, so an int stays an int across a restart.
//
// "format" is the version of this layout and "checksum" the CRC-32 of the
// rest of the record written compactly (the record without "checksum", as
// nlohmann::json::dump() writes it: keys sorted, no spaces). Any change to a
// key, a value, a section's name or the version breaks the checksum, so a
// damaged text that still parses is told apart from a good one. Texts from
// before the check (no "format", no "checksum") still read, but only in their
// full shape: all three sections present, each an object.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/IPreferenceStore.h"

namespace engine {

// The layout version this build writes; a text of a higher version is from a
// newer game and is not read (nor overwritten by the file store).
inline constexpr int kPreferenceFormat = 2;
// The version given to a text that carries neither version nor checksum.
inline constexpr int kPreferenceFormatUnchecked = 1;

std::string PreferencesToJson(const std::vector<PrefEntry>& entries);

struct PreferenceParse {
    // Empty when the text is a good store; else why it is not (then nothing
    // else is filled in but `format`, when it could be read).
    std::string error;
    std::vector<PrefEntry> entries;  // sorted by key
    // Lines about single entries that were left out (a value of the wrong
    // kind, an int out of range); the rest of the store still loads.
    std::vector<std::string> skipped;
    // kPreferenceFormatUnchecked for a text from before the check, else the
    // version the text names (0 when it names none that can be read).
    int format = 0;

    bool ok() const { return error.empty(); }
    // A good text from a newer game: readable by it, not by this build.
    bool newer() const { return format > kPreferenceFormat; }
};

PreferenceParse ParsePreferences(std::string_view text);

// The CRC-32 (IEEE 802.3, as zlib computes it) of `bytes`.
std::uint32_t Crc32(std::string_view bytes);

}  // namespace engine
