// The store starting on a folder whose store file holds the fuzzer's bytes
// (and, when the first byte is odd, whose backup holds the second half of
// them), with a good older backup: it takes the store file when that reads
// as a good store, else the newest good copy; and after two saves every copy
// left in place is good.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/PreferenceJson.h"
#include "engine/platform/posix/JsonFilePreferenceStore.h"
#include "engine/platform/posix/MemoryFileLayer.h"

namespace {

const std::filesystem::path kFolder = "/data/perch";

std::string Copy(int level) {
    return engine::PreferencesToJson({{"coin", level * 20}, {"level", level}});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool damageBackup = data[0] & 1;
    std::string main(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string backup = Copy(9);
    if (damageBackup) {
        backup = main.substr(main.size() / 2);
        main.resize(main.size() / 2);
    }
    engine::MemoryFileLayer files;
    files.Put(kFolder / "prefs.json", main);
    files.Put(kFolder / "prefs.json.bak", backup);
    files.Put(kFolder / "prefs.json.bak2", Copy(8));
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
    const std::vector<engine::PrefEntry> expected = mainRead.ok() ? mainRead.entries
                                                    : backupRead.ok()
                                                        ? backupRead.entries
                                                        : engine::ParsePreferences(Copy(8)).entries;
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
