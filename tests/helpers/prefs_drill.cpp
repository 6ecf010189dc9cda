// The preference store's drill, on the real disk:
//   prefs_drill damage N DIR [SEED]  N random damages of a store with two
//                                    backups; every start must use the
//                                    newest good copy and say so in the log
//   prefs_drill kill N DIR [SEED]    N kill -9 of a process that keeps
//                                    changing the store; after each, the
//                                    store must read whole and hold every
//                                    value set more than a second before
//   prefs_drill both D K DIR [SEED]  both, D damages and K kills
//   prefs_drill churn DIR            (the process the kill drill kills)
//   prefs_drill startread N DIR [SEED]  N starts on a disk that cannot read
//                                    some copies (EIO, EMFILE, EACCES,
//                                    ENFILE) for a few tries or for long;
//                                    the store must never go back
//   prefs_drill links N DIR [SEED]   N starts with links planted where the
//                                    store and the analytics write; nothing
//                                    may be written through one
// Prints one line of figures per drill and exits 0 when there were no
// silent losses, no unreadable stores, no lost values, no writes outside
// the data folder.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "engine/platform/MemoryLog.h"
#include "engine/platform/PreferenceJson.h"
#include "engine/platform/posix/AtomicFile.h"
#include "engine/platform/posix/FaultyFileLayer.h"
#include "engine/platform/posix/JsonFilePreferenceStore.h"
#include "engine/sdk/AnalyticsService.h"

namespace fs = std::filesystem;
using engine::PrefEntry;

namespace {

long long NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

void WriteFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

std::vector<PrefEntry> RandomStore(std::mt19937_64& random) {
    std::uniform_int_distribution<int> small(0, 500);
    std::vector<PrefEntry> out = {
        {"BackGround_00" + std::to_string(1 + small(random) % 6), std::string("selected")},
        {"Stack_001", std::string(small(random) % 2 ? "selected" : "unselect")},
        {"coin", small(random) * 10},
        {"level", small(random)},
        {"numUndo", small(random) % 6},
        {"volume", static_cast<float>(small(random)) / 500.0f}};
    return engine::ParsePreferences(engine::PreferencesToJson(out)).entries;  // sorted
}

// One random damage of a store text.
std::string Damage(std::string text, std::mt19937_64& random) {
    auto pick = [&](std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    switch (pick(10)) {
        case 0:  // cut short
            text.resize(pick(text.size()));
            break;
        case 1:  // one byte changed
            if (!text.empty()) text[pick(text.size())] = static_cast<char>(random());
            break;
        case 2:  // a few bytes changed
            for (std::size_t k = 0, n = 2 + pick(8); k < n && !text.empty(); ++k) {
                text[pick(text.size())] = static_cast<char>(random());
            }
            break;
        case 3:  // a byte more or less
            if (random() % 2 && !text.empty()) {
                text.erase(pick(text.size()), 1);
            } else {
                text.insert(pick(text.size() + 1), 1, static_cast<char>(random()));
            }
            break;
        case 4: {  // a section or field renamed by one letter
            const char* names[] = {"\"ints\"", "\"floats\"", "\"strings\"", "\"format\"",
                                   "\"checksum\""};
            const std::string name = names[pick(5)];
            if (const auto at = text.find(name); at != std::string::npos) {
                text[at + 1 + pick(name.size() - 2)] = static_cast<char>('a' + pick(26));
            }
            break;
        }
        case 5:
            text = random() % 2 ? "{}" : "";
            break;
        case 6: {  // a number turned into a text
            const auto at = text.find_first_of("0123456789", pick(text.size()));
            if (at != std::string::npos) text.insert(at, "\"");
            break;
        }
        case 7: {  // a digit of a value changed
            const auto colon = text.find(": ", pick(text.size()));
            if (colon != std::string::npos && colon + 2 < text.size() &&
                std::isdigit(static_cast<unsigned char>(text[colon + 2]))) {
                text[colon + 2] = static_cast<char>('0' + pick(10));
            }
            break;
        }
        case 8:  // a block of zeros, as a lost disk block reads
            if (!text.empty()) {
                const std::size_t at = pick(text.size());
                for (std::size_t k = at; k < std::min(text.size(), at + 1 + pick(64)); ++k)
                    text[k] = 0;
            }
            break;
        default:  // the file written twice over itself
            text += text;
            break;
    }
    return text;
}

struct DamageFigures {
    int rounds = 0, detected = 0, harmless = 0, silent = 0, unreadable = 0;
};

DamageFigures DamageDrill(int rounds, const fs::path& dir, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    DamageFigures f;
    for (int round = 0; round < rounds; ++round) {
        const fs::path folder = dir / "damage";
        fs::remove_all(folder);
        fs::create_directories(folder);
        const std::vector<PrefEntry> older = RandomStore(random), backup = RandomStore(random),
                                     newest = RandomStore(random);
        WriteFile(folder / "prefs.json.bak2", engine::PreferencesToJson(older));
        std::string backupText = engine::PreferencesToJson(backup);
        std::string newestText = engine::PreferencesToJson(newest);
        const bool backupToo = random() % 5 == 0;
        newestText = Damage(newestText, random);
        if (backupToo) backupText = Damage(backupText, random);
        WriteFile(folder / "prefs.json.bak", backupText);
        WriteFile(folder / "prefs.json", newestText);

        engine::MemoryLog log;
        std::vector<PrefEntry> loaded;
        {
            engine::JsonFilePreferenceStore store(
                engine::JsonFileStoreOptions{.folder = folder, .log = &log});
            loaded = store.Entries();
        }
        ++f.rounds;
        const engine::PreferenceParse newestRead = engine::ParsePreferences(newestText);
        const engine::PreferenceParse backupRead = engine::ParsePreferences(backupText);
        if (newestRead.ok()) {
            // The damage left a good store: it must still be the newest values.
            if (loaded == newest && newestRead.entries == newest) {
                ++f.harmless;
            } else {
                ++f.silent;
                std::fprintf(stderr, "drill: round %d: a damaged store loaded changed values\n",
                             round);
            }
            continue;
        }
        const std::vector<PrefEntry>& want = backupRead.ok() ? backup : older;
        const bool said = log.Contains("cannot read " + (folder / "prefs.json").string());
        if (loaded == want && said) {
            ++f.detected;
        } else if (loaded.empty()) {
            ++f.unreadable;
            std::fprintf(stderr, "drill: round %d: the store started empty\n", round);
        } else {
            ++f.silent;
            std::fprintf(stderr, "drill: round %d: not the newest good copy, or nothing said\n",
                         round);
        }
    }
    fs::remove_all(dir / "damage");
    return f;
}

// The process the kill drill kills: changes the store round after round and
// says, now and then, which round it had set and when.
int Churn(const fs::path& folder) {
    engine::JsonFilePreferenceStore store(engine::JsonFileStoreOptions{.folder = folder});
    long long lastSaid = 0;
    for (int round = store.GetInt("counter") + 1;; ++round) {
        store.SetInt("a", round);
        store.SetString("s", "v" + std::to_string(round));
        store.SetFloat("b", static_cast<float>(round % 100000) + 0.5f);
        store.SetInt("counter", round);
        store.Save();  // the writer saves all the time, so the kills land in saves
        const long long now = NowNs();
        if (now - lastSaid > 2000000) {
            char line[64];
            const int n = std::snprintf(line, sizeof line, "set %d %lld\n", round, now);
            if (::write(STDOUT_FILENO, line, std::size_t(n)) < 0) return 3;
            lastSaid = now;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
}

struct KillFigures {
    int kills = 0, lost = 0, unreadable = 0, silent = 0;
    double worstWindowMs = 0;  // the oldest set value that was missing, before the kill
};

KillFigures KillDrill(int kills, const fs::path& dir, std::uint64_t seed, const char* self) {
    std::mt19937_64 random(seed);
    KillFigures f;
    const fs::path folder = dir / "kill";
    fs::remove_all(folder);
    fs::create_directories(folder);
    int stored = 0;
    for (int k = 0; k < kills; ++k) {
        int out[2];
        if (::pipe(out) != 0) break;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            ::execl(self, self, "churn", folder.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        ::close(out[1]);
        // Mostly short lives, now and then one longer than the one-second promise.
        const int ms = random() % 16 == 0 ? 1000 + int(random() % 600) : int(random() % 80);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        ::kill(pid, SIGKILL);
        const long long killedAt = NowNs();
        int status = 0;
        ::waitpid(pid, &status, 0);
        std::string said;
        char buffer[4096];
        for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
            said.append(buffer, std::size_t(n));
        ::close(out[0]);
        ++f.kills;
        // The latest round set more than a second before the kill.
        int promised = 0;
        std::istringstream lines(said);
        for (std::string word; lines >> word;) {
            int round = 0;
            long long at = 0;
            if (word != "set" || !(lines >> round >> at)) break;
            if (killedAt - at > 1000000000LL) promised = round;
        }
        engine::MemoryLog log;
        engine::JsonFilePreferenceStore store(
            engine::JsonFileStoreOptions{.folder = folder, .log = &log});
        const int now = store.GetInt("counter");
        // A save may come between two of a round's changes: each key holds
        // the counter's round or the next.
        const int keyA = store.GetInt("a");
        const std::string keyS = store.GetString("s");
        const bool whole =
            now == 0 ||
            ((keyA == now || keyA == now + 1) &&
             (keyS == "v" + std::to_string(now) || keyS == "v" + std::to_string(now + 1)));
        if (!log.Lines().empty() || !whole) {
            ++f.unreadable;
            std::fprintf(stderr, "drill: kill %d: %s\n", k,
                         log.Lines().empty() ? "the keys disagree" : log.Lines()[0].text.c_str());
        }
        if (now < stored) {
            ++f.silent;
            std::fprintf(stderr, "drill: kill %d: the store went back from %d to %d\n", k, stored,
                         now);
        }
        if (now < promised) {
            ++f.lost;
            std::fprintf(stderr,
                         "drill: kill %d: round %d was set over a second before the kill; the "
                         "store holds %d\n",
                         k, promised, now);
        }
        stored = std::max(stored, now);
    }
    fs::remove_all(folder);
    return f;
}

// The store of three generations that every start-read and link round
// begins with: levels level - 2, level - 1 and level.
void ThreeGenerations(const fs::path& folder, int level) {
    engine::JsonFilePreferenceStore store(engine::JsonFileStoreOptions{.folder = folder});
    for (int l = level - 2; l <= level; ++l) {
        store.SetInt("level", l);
        store.SetInt("coin", l * 10);
        store.Flush();
    }
}

int StoredLevel(const fs::path& folder, engine::MemoryLog* log = nullptr) {
    engine::JsonFilePreferenceStore store(
        engine::JsonFileStoreOptions{.folder = folder, .log = log});
    return store.GetInt("level", -1);
}

// What the game does with its store in a short session: the first-start
// defaults, then a few levels won, each stored and now and then flushed.
// Returns the level of the last flush that reported success (0: none).
int PlayASession(engine::JsonFilePreferenceStore& store, std::mt19937_64& random,
                 const std::function<void(int)>& beforeStep) {
    if (!store.HasKey("level")) store.SetInt("level", 0);
    if (!store.HasKey("numUndo")) store.SetInt("numUndo", 5);
    int acked = 0;
    const int steps = 4 + int(random() % 8);
    for (int step = 0; step < steps; ++step) {
        beforeStep(step);
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 6));
        store.SetInt("level", store.GetInt("level") + 1);
        store.SetInt("coin", store.GetInt("coin") + 10);
        if (random() % 2 && store.Flush()) acked = store.GetInt("level");
    }
    if (store.Flush()) acked = store.GetInt("level");
    return acked;
}

struct StartReadFigures {
    int rounds = 0, waited = 0, tookOver = 0, losses = 0;
};

StartReadFigures StartReadDrill(int rounds, const fs::path& dir, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    StartReadFigures f;
    const int errors[] = {EIO, EMFILE, EACCES, ENFILE};
    const char* names[] = {"prefs.json", "prefs.json.bak", "prefs.json.bak2"};
    for (int round = 0; round < rounds; ++round) {
        const fs::path folder = dir / "startread";
        fs::remove_all(folder);
        const int best = 3 + int(random() % 500);
        ThreeGenerations(folder, best);
        engine::FaultyFileLayer disk(engine::PosixFiles());
        // One to three copies fail: for a few opens, or until the disk heals.
        const int failing = 1 + int(random() % 7);
        for (int i = 0; i < 3; ++i) {
            if (!(failing & (1 << i))) continue;
            const int times = random() % 3 == 0 ? 1 + int(random() % 12) : -1;
            disk.FailOpens(folder / names[i], errors[random() % 4], times);
        }
        const bool heals = random() % 4 != 0;
        int healAt = int(random() % 6);
        engine::MemoryLog log;
        int acked = 0;
        {
            engine::JsonFilePreferenceStore store(
                engine::JsonFileStoreOptions{.folder = folder,
                                             .log = &log,
                                             .writeDelay = std::chrono::milliseconds(0),
                                             .files = &disk,
                                             .retryDelay = std::chrono::milliseconds(2),
                                             .maxRetryDelay = std::chrono::milliseconds(16),
                                             .readAttempts = 2});
            acked = PlayASession(store, random, [&](int step) {
                if (heals && step == healAt) disk.Heal();
            });
        }
        ++f.rounds;
        f.waited += log.Contains("can be read; nothing is saved over it");
        f.tookOver += log.Contains("reads again; playing from it");
        const int now = StoredLevel(folder);
        if (now < best || now < acked) {
            ++f.losses;
            std::fprintf(stderr,
                         "drill: start-read round %d: the store holds level %d; it held %d before "
                         "and %d was saved since\n",
                         round, now, best, acked);
        }
    }
    fs::remove_all(dir / "startread");
    return f;
}

struct LinkFigures {
    int rounds = 0, links = 0, outside = 0, storeLinks = 0, losses = 0;
};

LinkFigures LinkDrill(int rounds, const fs::path& dir, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    LinkFigures f;
    const std::string pid = std::to_string(::getpid());
    const std::vector<std::string> places = {"prefs.json.tmp-" + pid,
                                             "prefs.json.bak.tmp-" + pid,
                                             "analytics.jsonl",
                                             "analytics.jsonl.1",
                                             "prefs.json.bak",
                                             "prefs.json.bak2",
                                             "prefs.json"};
    for (int round = 0; round < rounds; ++round) {
        const fs::path data = dir / "links" / "data", elsewhere = dir / "links" / "elsewhere";
        fs::remove_all(dir / "links");
        fs::create_directories(elsewhere);
        const int best = 3 + int(random() % 500);
        ThreeGenerations(data, best);
        // One to three links, each to a file elsewhere or to a name there
        // that does not exist yet; the store file's link names a copy of it.
        std::vector<std::pair<fs::path, std::string>> targets;  // empty text: absent
        for (int n = 1 + int(random() % 3); n > 0; --n) {
            const std::string& place = places[random() % places.size()];
            if (fs::is_symlink(data / place)) continue;
            const fs::path target = elsewhere / ("t" + std::to_string(targets.size()));
            std::string text;
            if (place == "prefs.json") {
                std::ifstream in(data / place);
                text.assign(std::istreambuf_iterator<char>(in), {});
            } else if (random() % 2) {
                text = "not the game's\n";
            }
            if (!text.empty()) WriteFile(target, text);
            fs::remove(data / place);
            fs::create_symlink(target, data / place);
            targets.emplace_back(target, text);
            ++f.links;
        }
        int acked = 0;
        {
            engine::JsonFilePreferenceStore store(engine::JsonFileStoreOptions{
                .folder = data, .writeDelay = std::chrono::milliseconds(0)});
            engine::MemoryLog log;
            engine::sdk::AnalyticsService analytics(
                {.file = data / "analytics.jsonl", .maxFileBytes = 120, .log = &log});
            acked = PlayASession(store, random, [&](int step) {
                analytics.LogEvent("start_level", {{"level", step}});
            });
        }
        ++f.rounds;
        for (const auto& [target, text] : targets) {
            std::string now;
            if (fs::exists(target)) {
                std::ifstream in(target);
                now.assign(std::istreambuf_iterator<char>(in), {});
            }
            if (fs::exists(target) != !text.empty() || now != text) {
                ++f.outside;
                std::fprintf(stderr, "drill: link round %d: %s was written through a link\n", round,
                             target.c_str());
            }
        }
        if (fs::is_symlink(data / "prefs.json")) {
            ++f.storeLinks;
            std::fprintf(stderr, "drill: link round %d: the store file became a link\n", round);
        }
        const int now = StoredLevel(data);
        if (now < best || now < acked) {
            ++f.losses;
            std::fprintf(stderr,
                         "drill: link round %d: the store holds level %d; it held %d before and %d "
                         "was saved since\n",
                         round, now, best, acked);
        }
    }
    fs::remove_all(dir / "links");
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "churn" && argc == 3) return Churn(argv[2]);
    int damages = 0, kills = 0, reads = 0, links = 0, at = 2;
    if (mode == "startread" && argc >= 4) {
        reads = std::atoi(argv[at++]);
    } else if (mode == "links" && argc >= 4) {
        links = std::atoi(argv[at++]);
    } else if (mode == "damage" && argc >= 4) {
        damages = std::atoi(argv[at++]);
    } else if (mode == "kill" && argc >= 4) {
        kills = std::atoi(argv[at++]);
    } else if (mode == "both" && argc >= 5) {
        damages = std::atoi(argv[at++]);
        kills = std::atoi(argv[at++]);
    } else {
        std::fprintf(
            stderr,
            "usage: prefs_drill damage N DIR [SEED] | kill N DIR [SEED] | both D K DIR [SEED] | "
            "startread N DIR [SEED] | links N DIR [SEED]\n");
        return 2;
    }
    const fs::path dir = argv[at++];
    const std::uint64_t seed = at < argc ? std::strtoull(argv[at], nullptr, 10) : 1;
    fs::create_directories(dir);
    bool ok = true;
    if (damages > 0) {
        const DamageFigures f = DamageDrill(damages, dir, seed);
        std::printf(
            "drill: %d damages: %d seen (the newest good copy used, named in the log), %d harmless "
            "(the values unchanged), %d silent losses, %d unreadable stores\n",
            f.rounds, f.detected, f.harmless, f.silent, f.unreadable);
        ok = ok && f.silent == 0 && f.unreadable == 0 && f.rounds == damages;
    }
    if (kills > 0) {
        const KillFigures f = KillDrill(kills, dir, seed, argv[0]);
        std::printf(
            "drill: %d kill -9 while saving: %d unreadable stores, %d silent losses, %d values "
            "lost "
            "that were set more than one second before the kill\n",
            f.kills, f.unreadable, f.silent, f.lost);
        ok = ok && f.unreadable == 0 && f.silent == 0 && f.lost == 0 && f.kills == kills;
    }
    if (reads > 0) {
        const StartReadFigures f = StartReadDrill(reads, dir, seed);
        std::printf(
            "drill: %d starts with copies that cannot be read: %d played from an older copy "
            "until the newer read, %d took the newer copy once it read, %d losses\n",
            f.rounds, f.waited, f.tookOver, f.losses);
        ok = ok && f.losses == 0 && f.rounds == reads;
    }
    if (links > 0) {
        const LinkFigures f = LinkDrill(links, dir, seed);
        std::printf(
            "drill: %d starts with %d planted links: %d writes outside the data folder, %d store "
            "files that became a link, %d losses\n",
            f.rounds, f.links, f.outside, f.storeLinks, f.losses);
        ok = ok && f.outside == 0 && f.storeLinks == 0 && f.losses == 0 && f.rounds == links;
    }
    std::fflush(stdout);
    return ok ? 0 : 1;
}
