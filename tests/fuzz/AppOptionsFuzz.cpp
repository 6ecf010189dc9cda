// The command line: the fuzzer's bytes, split at NUL bytes, are the
// arguments. Any of them give options or a reason, never a crash; the
// options it accepts hold values the game can use.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/AppOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"perch"};
    std::string arg;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(arg);
            arg.clear();
        } else {
            arg.push_back(static_cast<char>(data[i]));
        }
    }
    if (!arg.empty()) args.push_back(arg);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::string error;
    const std::optional<AppOptions> options =
        ParseAppOptions(static_cast<int>(args.size()), argv.data(), error);
    if (!options) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (options->frames < 1 || options->quitAfter < 0) std::abort();
    if (options->level && *options->level < 0) std::abort();
    if (options->width < 1 || options->height < 1) std::abort();
    if (options->adFillPercent < 0 || options->adFillPercent > 100) std::abort();
    if (options->monkey < 0) std::abort();
    for (const ScriptedTap& tap : options->taps)
        if (tap.frame < 0 || !std::isfinite(tap.x) || !std::isfinite(tap.y)) std::abort();
    for (const ScriptedPress& press : options->presses)
        if (press.frame < 0 || press.button.empty()) std::abort();
    return 0;
}
