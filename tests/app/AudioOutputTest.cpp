// The game heard: the headless game plays level 1 through OpenAL's wave-file
// output (ALSOFT_DRIVERS=wave), and the written sound holds the music while
// the music plays, silence with music and effects off, and each effect at the
// moment the game started it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/engine/platform/TempFolder.h"
#include "tests/helpers/ChildProcess.h"

namespace {

using nlohmann::json;

// A wave file's samples, mixed down to one channel, and its rate.
struct Wave {
    int rate = 0;
    std::vector<float> samples;

    float Rms(double from, double seconds) const {
        const auto a = std::size_t(std::max(0.0, from) * rate);
        const auto b = std::min(samples.size(), std::size_t(std::max(0.0, from + seconds) * rate));
        if (a >= b) return 0;
        double sum = 0;
        for (std::size_t i = a; i < b; ++i) sum += double(samples[i]) * samples[i];
        return float(std::sqrt(sum / double(b - a)));
    }
    double seconds() const { return rate ? double(samples.size()) / rate : 0; }
};

template <class T>
T Read(const std::string& d, std::size_t at) {
    T v{};
    if (at + sizeof v <= d.size()) std::memcpy(&v, d.data() + at, sizeof v);
    return v;
}

Wave ReadWave(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Wave w;
    if (d.size() < 12 || d.compare(0, 4, "RIFF") != 0 || d.compare(8, 4, "WAVE") != 0) return w;
    int channels = 0, bits = 0, format = 0;
    for (std::size_t at = 12; at + 8 <= d.size();) {
        const std::string id = d.substr(at, 4);
        std::size_t size = Read<std::uint32_t>(d, at + 4);
        if (id == "fmt ") {
            format = Read<std::uint16_t>(d, at + 8);
            channels = Read<std::uint16_t>(d, at + 10);
            w.rate = int(Read<std::uint32_t>(d, at + 12));
            bits = Read<std::uint16_t>(d, at + 22);
            if (format == 0xFFFE) format = Read<std::uint16_t>(d, at + 32);  // the sub-format
        } else if (id == "data") {
            // The writer may not have closed the size of a file still growing.
            size = std::min(size, d.size() - at - 8);
            const int bytes = bits / 8;
            if (channels < 1 || bytes < 1) return w;
            const std::size_t frames = size / std::size_t(bytes * channels);
            for (std::size_t f = 0; f < frames; ++f) {
                float mix = 0;
                for (int c = 0; c < channels; ++c) {
                    const std::size_t p =
                        at + 8 + (f * std::size_t(channels) + std::size_t(c)) * std::size_t(bytes);
                    if (format == 3 && bits == 32) mix += Read<float>(d, p);
                    if (format == 1 && bits == 16)
                        mix += float(Read<std::int16_t>(d, p)) / 32768.0f;
                }
                w.samples.push_back(mix / float(channels));
            }
            return w;
        }
        at += 8 + size + (size & 1);
    }
    return w;
}

class Game {
public:
    explicit Game(std::vector<std::string> args) : process_(std::move(args)) {}
    json Ok(json request) {
        EXPECT_TRUE(process_.WriteLine(request.dump()));
        std::string line;
        EXPECT_TRUE(process_.ReadLine(line)) << "no reply to " << request.dump();
        json reply = json::parse(line, nullptr, false);
        EXPECT_TRUE(reply.value("ok", false)) << request.dump() << " -> " << line;
        return reply["result"];
    }
    long Frame() { return Ok({{"cmd", "step"}, {"seconds", 0}})["frame"]; }
    // How far the device's output has gone: the place in the written sound
    // that is being played now.
    double SoundAt() {
        const json r = Ok({{"cmd", "step"}, {"seconds", 0}});
        EXPECT_TRUE(r.contains("sound_at")) << r.dump();
        return r.value("sound_at", 0.0);
    }
    int Finish() {
        process_.CloseInput();
        return process_.Wait();
    }

private:
    perch_test::ChildProcess process_;
};

TEST(AudioOutputTest, APlayedLevelIsHeardInTheWrittenSound) {
#ifndef PERCH_HAS_OPENAL
    GTEST_SKIP() << "this build has no OpenAL";
#else
    perch_test::TempFolder dir;
    const auto wav = dir / "out.wav";
    std::ofstream(dir / "alsoft.conf") << "[wave]\nfile = " << wav.string() << "\n";
    ::setenv("ALSOFT_DRIVERS", "wave", 1);
    ::setenv("ALSOFT_CONF", (dir / "alsoft.conf").c_str(), 1);
    Game game({PERCH_APP, "--headless", "--control", "--audio", "--seed", "5"});
    ::unsetenv("ALSOFT_DRIVERS");
    ::unsetenv("ALSOFT_CONF");

    // The level set up; then the music heard, which tells that every clip is
    // rendered (the effects' are rendered before the music's), however slow
    // the machine: the written sound is read while it grows.
    constexpr float kHeard = 0.01f, kSilent = 0.001f;
    game.Ok({{"cmd", "step"}, {"seconds", 8}});
    for (int s = 0; s < 120; ++s) {
        const double now = game.SoundAt();
        if (ReadWave(wav).Rms(now - 1.0, 0.5) > kHeard) break;
        game.Ok({{"cmd", "step"}, {"seconds", 1}});
    }
    auto press = [&](const char* b) { game.Ok({{"cmd", "press"}, {"button", b}}); };
    // Effects off: the music alone.
    press("btnSettings");
    press("btnSound");
    press("btnCloseSetting");
    const double musicAlone = game.SoundAt();
    game.Ok({{"cmd", "step"}, {"seconds", 3}});
    // Music off too: silence.
    press("btnSettings");
    press("btnMusic");
    press("btnCloseSetting");
    const double silent = game.SoundAt();
    game.Ok({{"cmd", "step"}, {"seconds", 2}});
    // Effects on again, and the level played to its win with the music off.
    press("btnSettings");
    press("btnSound");
    press("btnCloseSetting");
    const long effects = game.Frame();
    const double effectsAt = game.SoundAt();
    game.Ok({{"cmd", "step"}, {"seconds", 1}});
    for (auto [from, to] : {std::pair{0, 3}, {1, 3}, {0, 1}}) {
        game.Ok({{"cmd", "tap_stack"}, {"index", from}});
        game.Ok({{"cmd", "tap_stack"}, {"index", to}});
        game.Ok({{"cmd", "step"}, {"seconds", 4}});
    }
    ASSERT_TRUE(game.Ok({{"cmd", "state"}})["panels"]["win"].get<bool>());
    const json sounds = game.Ok({{"cmd", "sounds"}});
    EXPECT_EQ(game.Finish(), 0);

    // Places in the written sound come from the device's own count of what it
    // put out, not from the clock: a busy machine moves nothing.
    const Wave w = ReadWave(wav);
    ASSERT_GT(w.rate, 0) << "no wave file written";
    ASSERT_GT(w.seconds(), effectsAt + 10) << "the sound stops early";

    EXPECT_GT(w.Rms(musicAlone + 0.5, 2.0), kHeard) << "no music";
    EXPECT_LT(w.Rms(silent + 0.5, 1.0), kSilent) << "not silent with music and effects off";

    // Every effect the game started after switching effects back on is in
    // the sound at its moment; the level's own effects are among them.
    std::vector<std::string> heard;
    for (const json& p : sounds) {
        const long frame = p["frame"];
        if (frame < effects || p["kind"] == "loop_stop") continue;
        const std::string name = p["name"];
        ASSERT_TRUE(p.contains("sound_at")) << p.dump();
        const double at = p["sound_at"];
        EXPECT_GT(w.Rms(at, 0.12), kHeard) << name << " at frame " << frame << ", " << at << " s";
        heard.push_back(name);
    }
    for (const char* name :
         {"0", "1", "rightanswer", "Tiếng đập cánh", "Tiếng ăn mừng_", "Tiếng button"})
        EXPECT_NE(std::find(heard.begin(), heard.end(), name), heard.end()) << name;
#endif
}

}  // namespace
