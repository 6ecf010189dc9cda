#include "app/Headless.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "app/ToolSceneSetup.h"
#include "app/harness/GameHost.h"
#include "app/harness/LevelBot.h"
#include "app/harness/Monkey.h"
#include "app/harness/control/ControlSession.h"
#include "engine/platform/posix/StopSignals.h"

namespace {

// On SIGTERM or SIGINT: the store is written out and the game ends at once,
// with status 0, or kExitNotSaved when the store could not be written.
engine::StopSignalWatcher StopFlushing(GameHost& host) {
    return engine::StopSignalWatcher([&host](int signal) {
        std::fprintf(stderr, "perch: stopping on %s\n", signal == SIGINT ? "SIGINT" : "SIGTERM");
        return host.FlushStore() ? 0 : kExitNotSaved;
    });
}

// Reads one line into `line`, keeping at most `keep` bytes of it (the rest is
// read and dropped, so an endless line cannot fill the memory); false at the
// end of input with nothing read.
bool ReadBoundedLine(std::istream& in, std::string& line, size_t keep) {
    line.clear();
    std::streambuf* buf = in.rdbuf();
    bool any = false;
    for (int c = buf->sbumpc(); c != std::char_traits<char>::eof(); c = buf->sbumpc()) {
        any = true;
        if (c == '\n') return true;
        if (line.size() < keep) line.push_back(static_cast<char>(c));
    }
    return any;
}

int RunControl(const AppOptions& options) {
    GameHost host(options);
    const engine::StopSignalWatcher stop = StopFlushing(host);
    ControlSession session(host);
    // A reader that went away makes a write fail (below), not end the game
    // before its store is written.
    std::signal(SIGPIPE, SIG_IGN);
    std::ios::sync_with_stdio(false);
    std::string line;
    // One byte more than the session takes, so that it sees the line is too long.
    while (ReadBoundedLine(std::cin, line, ControlSession::kMaxLine + 1)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::cout << session.HandleLine(line) << '\n' << std::flush;
        if (!std::cout) {
            // The driver can no longer hear the game: every later reply would
            // be lost too.
            std::fprintf(stderr, "perch: cannot write a reply (%s); ending the control session\n",
                         std::strerror(errno));
            host.FlushStore();
            return kExitReplyFailed;
        }
    }
    return host.FlushStore() ? 0 : kExitNotSaved;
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
    GameHost host(start);
    const engine::StopSignalWatcher stop = StopFlushing(host);
    LevelBot bot(host);
    bot.keepLevels = false;  // each level's line is written out as it ends
    const BotSummary summary = bot.Play(start.botFrom, start.botTo, stdout);
    if (!host.FlushStore()) return kExitNotSaved;
    return summary.lost == 0 ? 0 : 1;
}

int RunMonkey(const AppOptions& options) {
    // Nothing to keep: a stop signal ends the run at once, as interrupted.
    const engine::StopSignalWatcher stop([](int signal) {
        std::fprintf(stderr, "perch: stopping on %s\n", signal == SIGINT ? "SIGINT" : "SIGTERM");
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

int RunHeadless(const AppOptions& options) {
    if (options.tools) return RunToolsHeadless(options);
    if (options.control) return RunControl(options);
    if (options.bot) return RunBot(options);
    if (options.monkey > 0) return RunMonkey(options);
    GameHost host(options);
    const engine::StopSignalWatcher stop = StopFlushing(host);
    host.StepFrames(options.frames);
    const bool saved = host.FlushStore();
    std::printf("perch: ran %d frames headless (level index %d)\n", options.frames,
                host.State().value("level", -1));
    return saved ? 0 : kExitNotSaved;
}
