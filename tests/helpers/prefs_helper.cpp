// A second process for the preference store tests.
//   prefs_helper write DIR   stores a fixed set of typed values and exits
//   prefs_helper dump DIR    prints every entry as "key<TAB>type<TAB>value"
//   prefs_helper churn DIR   prints "ready" once the store is loaded, then
//                            rewrites the keys a, b, s and counter round after
//                            round until it is killed; every fourth round it
//                            waits for the disk and prints "ack N"
#include <unistd.h>

#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/platform/posix/JsonFilePreferenceStore.h"

namespace {

void Say(const std::string& line) {
    const std::string text = line + "\n";
    // Straight to the pipe: nothing waits in a buffer when the kill comes.
    if (::write(STDOUT_FILENO, text.data(), text.size()) < 0) _exit(3);
}

std::string FloatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: prefs_helper write|dump|churn DIR\n");
        return 2;
    }
    const std::string mode = argv[1];
    engine::JsonFilePreferenceStore store(engine::JsonFileStoreOptions{.folder = argv[2]});
    if (mode == "write") {
        store.SetInt("level", 7);
        store.SetInt("lowest", INT_MIN);
        store.SetFloat("volume", 0.25f);
        store.SetFloat("tiny", 1e-7f);
        store.SetString("BackGround_006", "selected");
        store.SetString("empty", "");
        return 0;  // the store writes itself out as it goes
    }
    if (mode == "dump") {
        for (const engine::PrefEntry& entry : store.Entries()) {
            if (const int* i = std::get_if<int>(&entry.value)) {
                Say(entry.key + "\tint\t" + std::to_string(*i));
            } else if (const float* f = std::get_if<float>(&entry.value)) {
                Say(entry.key + "\tfloat\t" + FloatText(*f));
            } else {
                Say(entry.key + "\tstring\t" + std::get<std::string>(entry.value));
            }
        }
        return 0;
    }
    if (mode == "churn") {
        Say("ready");
        for (int round = store.GetInt("counter") + 1;; ++round) {
            store.SetInt("a", round);
            store.SetFloat("b", static_cast<float>(round) + 0.5f);
            store.SetString("s", "v" + std::to_string(round));
            store.SetInt("counter", round);
            if (round % 4 == 0) {
                if (!store.Flush()) return 4;
                Say("ack " + std::to_string(round));
            } else {
                store.Save();
            }
        }
    }
    std::fprintf(stderr, "prefs_helper: unknown mode %s\n", mode.c_str());
    return 2;
}
