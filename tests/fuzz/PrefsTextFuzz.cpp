// The store's text reader: any bytes give a store or a reason, never a crash;
// what it accepts writes back to a text that reads as the same store.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/platform/PreferenceJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::PreferenceParse parsed = engine::ParsePreferences(text);
    if (!parsed.ok()) {
        if (parsed.error.empty() || !parsed.entries.empty()) std::abort();
        return 0;
    }
    const engine::PreferenceParse again =
        engine::ParsePreferences(engine::PreferencesToJson(parsed.entries));
    if (!again.ok() || again.entries != parsed.entries ||
        again.format != engine::kPreferenceFormat) {
        std::abort();
    }
    return 0;
}
