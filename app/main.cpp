// Perch's entry point: the desktop window by default, or the headless game
// (--headless), optionally driven by the control protocol (--control) or by
// the level bot (--bot).
#include <cstdio>
#include <string>

#include "app/AppOptions.h"
#include "app/Headless.h"
#include "engine/platform/posix/StopSignals.h"

#ifdef PERCH_HAS_DESKTOP
#include "app/DesktopApp.h"
#endif

int main(int argc, char** argv) {
    // Before any thread starts: SIGTERM and SIGINT go to the thread that
    // writes the player's data out and ends the game (see StopSignals.h).
    engine::BlockStopSignals();
    std::string error;
    const std::optional<AppOptions> options = ParseAppOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "perch: %s\n", error.c_str());
        std::fputs(AppUsage().c_str(), stderr);
        return 2;
    }
    if (options->help) {
        std::fputs(AppHelp().c_str(), stdout);
        return 0;
    }
    if (options->headless) return RunHeadless(*options);
#ifdef PERCH_HAS_DESKTOP
    return RunDesktop(*options);
#else
    std::fprintf(stderr, "perch: this build has no window; starting headless\n");
    return RunHeadless(*options);
#endif
}
