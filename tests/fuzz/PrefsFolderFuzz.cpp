// The store starting on a folder whose store file holds the fuzzer's bytes
// (and, when the first byte is odd, whose backup holds the second half of
// them), with a good older backup: it takes the store file when that reads
// as a good store, else the newest good copy; and after two saves every copy
// left in place is good.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/platform/PreferenceJson.h"
#include "engine/platform/posix/JsonFilePreferenceStore.h"
#include "engine/platform/posix/MemoryFileLayer.h"
#include "tests/fuzz/StoreFuzzInput.h"

namespace {

const std::filesystem::path kFolder = "/data/perch";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<fuzz::StoreInput> input = fuzz::SplitStoreInput(data, size);
    if (!input) return 0;
    const auto& [main, backup, damageBackup] = *input;
    engine::MemoryFileLayer files;
    files.Put(kFolder / "prefs.json", main);
    files.Put(kFolder / "prefs.json.bak", backup);
    files.Put(kFolder / "prefs.json.bak2", fuzz::StoreCopy(8));
    engine::JsonFilePreferenceStore store(engine::JsonFileStoreOptions{
        .folder = kFolder, .writeDelay = std::chrono::milliseconds(0), .files = &files});
    const engine::PreferenceParse mainRead = engine::ParsePreferences(main);
    const engine::PreferenceParse backupRead = engine::ParsePreferences(backup);
    // A newer game's store is kept as it is, neither read nor saved over
    // (the store's own tests cover that); the checks below are for this
    // game's copies.
    if (mainRead.newer() || backupRead.newer()) {
        if (!store.newerVersionKept()) std::abort();
        return 0;
    }
    const std::vector<engine::PrefEntry> expected =
        mainRead.ok()     ? mainRead.entries
        : backupRead.ok() ? backupRead.entries
                          : engine::ParsePreferences(fuzz::StoreCopy(8)).entries;
    if (store.Entries() != expected) std::abort();
    // Two saves: the first brings the store file back, the second turns it
    // into the backup; then no damaged copy is left in the backups' place.
    for (int undo : {3, 4}) {
        store.SetInt("numUndo", undo);
        if (!store.Flush()) std::abort();
    }
    for (const char* name : {"prefs.json", "prefs.json.bak", "prefs.json.bak2"}) {
        const auto text = files.Contents(kFolder / name);
        if (text && !engine::ParsePreferences(*text).ok()) std::abort();
    }
    return 0;
}
