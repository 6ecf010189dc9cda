// One Xvfb server for a test, on a display number it picks itself (started
// with -displayfd, so parallel tests never race for a display); DISPLAY
// names it for the programs the test starts.
#pragma once

#include <cstdlib>
#include <string>

#include "tests/helpers/ChildProcess.h"

namespace perch_test {

class Display {
public:
    Display() {
        std::string line;
        if (!server_.started() || !server_.ReadLine(line, 20000) || line.empty()) return;
        name_ = ":" + line;
        setenv("DISPLAY", name_.c_str(), 1);
#if defined(__SANITIZE_ADDRESS__)
        // The GL driver and the X libraries keep allocations to the end and
        // unload before the leak check runs, so their reports cannot be told
        // from ours: the game under GL checks memory errors and undefined
        // behaviour, and the headless tests check the same game for leaks.
        const char* old = std::getenv("ASAN_OPTIONS");
        const std::string options = (old && *old ? std::string(old) + ":" : "") + "detect_leaks=0";
        setenv("ASAN_OPTIONS", options.c_str(), 1);
#endif
    }
    const std::string& name() const {
        return name_;
    }

private:
    ChildProcess server_{{"/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0", "640x1024x24",
                          "-nolisten", "tcp", "-noreset"}};
    std::string name_;
};

}  // namespace perch_test
