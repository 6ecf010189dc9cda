// The page's store reading its slot (localStorage on the page): the slot
// holds the fuzzer's bytes. A good text gives exactly its values; a damaged
// one is kept in the corrupt copy and the store starts empty; a newer game's
// text is never written over. After a change the slot reads back as the
// same values.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/MemoryTextSlot.h"
#include "engine/platform/PreferenceJson.h"
#include "engine/platform/TextSlotPreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto owned = std::make_unique<engine::MemoryTextSlot>();
    owned->text = text;
    engine::MemoryTextSlot& slot = *owned;
    engine::TextSlotPreferenceStore store(std::move(owned), nullptr);

    const engine::PreferenceParse parsed = engine::ParsePreferences(text);
    if (parsed.newer()) {
        if (!store.Entries().empty() || slot.corrupt) std::abort();  // left as it is
    } else if (parsed.ok()) {
        if (store.Entries() != parsed.entries || slot.corrupt) std::abort();
    } else {
        if (!store.Entries().empty() || slot.corrupt != text) std::abort();  // kept aside
    }

    store.SetInt("level", 7);
    const bool stored = store.WriteIfChanged();
    if (parsed.newer()) {
        if (stored || slot.text != text) std::abort();  // a newer game's text stays
        return 0;
    }
    if (!stored || !slot.text) std::abort();
    const engine::PreferenceParse back = engine::ParsePreferences(*slot.text);
    if (!back.ok() || back.entries != store.Entries()) std::abort();
    return 0;
}
