// The page's store reading its slots (localStorage on the page): the store
// slot holds the fuzzer's bytes (and, when the first byte is odd, the first
// backup holds the second half of them), with a good older backup. A good
// store text gives exactly its values, else the newest good copy's; a
// damaged text is kept aside as it was; a newer game's text is never
// written over. After a change every copy left reads as a good store and
// the store's slot holds the values.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/MemoryTextSlots.h"
#include "engine/platform/PreferenceJson.h"
#include "engine/platform/TextSlotPreferenceStore.h"
#include "tests/fuzz/StoreFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<fuzz::StoreInput> input = fuzz::SplitStoreInput(data, size);
    if (!input) return 0;
    const auto& [main, backup, damageBackup] = *input;
    auto owned = std::make_unique<engine::MemoryTextSlots>();
    engine::MemoryTextSlots& slots = *owned;
    const std::string name = "perch.prefs";
    slots.texts[name] = main;
    slots.texts[name + ".1"] = backup;
    slots.texts[name + ".2"] = fuzz::StoreCopy(8);
    engine::TextSlotPreferenceStore store(std::move(owned), name, nullptr);

    const engine::PreferenceParse mainRead = engine::ParsePreferences(main);
    if (mainRead.newer()) {
        // Left as it is: nothing written over it, whatever changes.
        store.SetInt("level", 7);
        store.WriteIfChanged();
        if (slots.texts[name] != main) std::abort();
        return 0;
    }
    const engine::PreferenceParse backupRead = engine::ParsePreferences(backup);
    const bool backupGood = backupRead.ok() && !backupRead.newer();
    const std::vector<engine::PrefEntry> expected =
        mainRead.ok() ? mainRead.entries
        : backupGood  ? backupRead.entries
                      : engine::ParsePreferences(fuzz::StoreCopy(8)).entries;
    if (store.Entries() != expected) std::abort();

    store.SetInt("level", 7);
    if (!store.WriteIfChanged()) std::abort();
    if (!mainRead.ok()) {
        // The damaged text is kept aside as it was, in a slot of its own.
        bool kept = false;
        for (const auto& [slot, text] : slots.texts)
            if (slot.rfind(name + ".corrupt-", 0) == 0 && text == main) kept = true;
        if (!kept) std::abort();
    }
    const engine::PreferenceParse now = engine::ParsePreferences(slots.texts[name]);
    if (!now.ok() || now.entries != store.Entries()) std::abort();
    for (int i = 1; i < engine::TextSlotPreferenceStore::kCopies; ++i) {
        const auto it = slots.texts.find(store.CopyName(i));
        if (it == slots.texts.end()) continue;
        const engine::PreferenceParse copy = engine::ParsePreferences(it->second);
        if (!copy.ok() && !(i == 1 && damageBackup && it->second == backup)) std::abort();
    }
    return 0;
}
