#include "app/Headless.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "app/HostSetup.h"
#include "app/ToolSceneSetup.h"
#include "app/harness/GameHost.h"
#include "app/harness/LevelBot.h"
#include "app/harness/Monkey.h"
#include "app/harness/control/ControlInput.h"
#include "app/harness/control/ControlSession.h"
#include "engine/platform/posix/StopSignals.h"

namespace {

// On a stop signal (SIGTERM, SIGINT, SIGHUP, SIGQUIT): the store is written
// out and the game ends at once, with status 0, or kExitNotSaved when the
// store could not be written.
engine::StopSignalWatcher StopFlushing(GameHost& host) {
    return engine::StopSignalWatcher([&host](int signal) {
        std::fprintf(stderr, "perch: stopping on %s\n", engine::StopSignalName(signal));
        return host.CloseStore() ? 0 : kExitNotSaved;
    });
}

int RunControl(const AppOptions& options) {
    GameHost host(HostSetupOf(options));
    const engine::StopSignalWatcher stop = StopFlushing(host);
    // A reader that went away makes a write fail (below), not end the game
    // before its store is written.
    std::signal(SIGPIPE, SIG_IGN);
    std::ios::sync_with_stdio(false);
    // One byte more than the session takes, so that it sees the line is too long.
    ControlInput input = ControlInput::StandardInput(ControlSession::kMaxLine + 1);
    return ServeControl(host, input, std::cout);
}

int RunBot(const AppOptions& options) {
    // The bot starts on the first level it is to play: --from, or --level
    // when only that is given.
    AppOptions start = options;
    if (options.level && options.botFrom == 0) start.botFrom = *options.level;
    start.level = start.botFrom;
    if (start.botTo < start.botFrom) {
        std::fprintf(stderr, "perch: --to must not be below the first level (%d)\n", start.botFrom);
        return 2;
    }
    GameHost host(HostSetupOf(start));
    const engine::StopSignalWatcher stop = StopFlushing(host);
    LevelBot bot(host);
    bot.keepLevels = false;  // each level's line is written out as it ends
    const BotSummary summary = bot.Play(start.botFrom, start.botTo, stdout);
    if (!host.CloseStore()) return kExitNotSaved;
    return summary.lost == 0 ? 0 : 1;
}

int RunMonkey(const AppOptions& options) {
    // Nothing to keep: a stop signal ends the run at once, as interrupted.
    const engine::StopSignalWatcher stop([](int signal) {
        std::fprintf(stderr, "perch: stopping on %s\n", engine::StopSignalName(signal));
        return 128 + signal;
    });
    const Monkey monkey;
    const MonkeySummary summary = monkey.RunMany(options.seed, options.monkey, stdout);
    std::printf(
        "monkey: %d sequences (seeds %llu to %llu), %d failed, %lld frames (%.0f s of play), "
        "%d levels won, %d videos shown (%d watched to their end) in %.1f s\n",
        summary.sequences, static_cast<unsigned long long>(options.seed),
        static_cast<unsigned long long>(options.seed + std::uint64_t(options.monkey) - 1),
        summary.failed, summary.frames, double(summary.frames) / 60.0, summary.wins, summary.videos,
        summary.watched, summary.wallSeconds);
    std::printf("monkey: rewards paid");
    for (const auto& [name, n] : summary.rewards) std::printf(" %s %d", name.c_str(), n);
    std::printf("\n");
    return summary.failed == 0 ? 0 : 1;
}

}  // namespace

int ServeControl(GameHost& host, ControlInput& input, std::ostream& out) {
    ControlSession session(host);
    std::string line;
    while (input.Next(line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        out << session.HandleLine(line) << '\n' << std::flush;
        if (!out) {
            // The driver can no longer hear the game: every later reply would
            // be lost too.
            const std::string why = std::strerror(errno);
            // The store's own line says when its latest changes are not kept.
            const bool saved = host.CloseStore();
            std::fprintf(stderr, "perch: cannot write a reply (%s); ending the control session%s\n",
                         why.c_str(), saved ? " (the player's data is written)" : "");
            return kExitReplyFailed;
        }
    }
    if (!input.error().empty()) {
        std::fprintf(stderr,
                     "perch: cannot read a request (%s); ending the control session as at the "
                     "end of input\n",
                     input.error().c_str());
    }
    return host.CloseStore() ? 0 : kExitNotSaved;
}

int RunHeadless(const AppOptions& options) {
    if (options.tools) return RunToolsHeadless(options);
    if (options.control) return RunControl(options);
    if (options.bot) return RunBot(options);
    if (options.monkey > 0) return RunMonkey(options);
    GameHost host(HostSetupOf(options));
    const engine::StopSignalWatcher stop = StopFlushing(host);
    host.StepFrames(options.frames);
    const bool saved = host.CloseStore();
    std::printf("perch: ran %d frames headless (level index %d)\n", options.frames,
                host.State().value("level", -1));
    return saved ? 0 : kExitNotSaved;
}
