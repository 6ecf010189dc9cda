#include "app/Headless.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "app/GameHost.h"
#include "app/LevelBot.h"
#include "app/control/ControlSession.h"

namespace {

int RunControl(const AppOptions& options) {
    GameHost host(options);
    ControlSession session(host);
    std::ios::sync_with_stdio(false);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::cout << session.HandleLine(line) << '\n' << std::flush;
    }
    host.FlushStore();
    return 0;
}

int RunBot(const AppOptions& options) {
    GameHost host(options);
    LevelBot bot(host);
    const BotSummary summary = bot.Play(options.botFrom, options.botTo, stdout);
    host.FlushStore();
    return summary.lost == 0 ? 0 : 1;
}

}  // namespace

int RunHeadless(const AppOptions& options) {
    if (options.control) return RunControl(options);
    if (options.bot) return RunBot(options);
    GameHost host(options);
    host.StepFrames(options.frames);
    host.FlushStore();
    std::printf("perch: ran %d frames headless (level index %d)\n", options.frames,
                host.State().value("level", -1));
    return 0;
}
