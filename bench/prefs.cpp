// What a frame pays for changing a stored value: the file store only updates
// its table and wakes its writer thread; the disk work happens elsewhere.
// Budget: well under a millisecond per set.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/posix/JsonFilePreferenceStore.h"

namespace {

std::filesystem::path BenchFolder() {
    return std::filesystem::temp_directory_path() /
           ("perch-bench-prefs-" + std::to_string(::getpid()));
}

// A store the size of a played-through game: levels, stocks, twelve shop items.
void Fill(engine::IPreferenceStore& store) {
    store.SetInt("level", 40);
    store.SetInt("numUndo", 3);
    store.SetInt("music", 1);
    store.SetInt("sound", 1);
    for (int i = 1; i <= 6; ++i) {
        store.SetString("BackGround_00" + std::to_string(i), "unselect");
        store.SetString("Stack_00" + std::to_string(i), "unselect");
    }
}

void BM_FileStoreSetInt(benchmark::State& state) {
    const auto folder = BenchFolder();
    {
        engine::JsonFilePreferenceStore store(engine::JsonFileStoreOptions{.folder = folder});
        Fill(store);
        int coin = 0;
        for (auto _ : state) {
            store.SetInt("coin", ++coin);  // a new value every time: always dirty
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FileStoreSetInt);

// The worst a frame can see: a set and a save, with the writer thread
// writing and syncing at the same time.
void BM_FileStoreSetIntAndSave(benchmark::State& state) {
    const auto folder = BenchFolder();
    {
        engine::JsonFilePreferenceStore store(engine::JsonFileStoreOptions{.folder = folder});
        Fill(store);
        int coin = 0;
        for (auto _ : state) {
            store.SetInt("coin", ++coin);
            store.Save();
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FileStoreSetIntAndSave);

void BM_MemoryStoreSetInt(benchmark::State& state) {
    engine::MemoryPreferenceStore store;
    Fill(store);
    int coin = 0;
    for (auto _ : state) store.SetInt("coin", ++coin);
}
BENCHMARK(BM_MemoryStoreSetInt);

}  // namespace

BENCHMARK_MAIN();
