/*
 * Makes the start-up art in stages: the font's glyphs go into the first part, each painter fills a
 * part of its own, and the parts are then merged and packed into one atlas. Step runs one stage
 * per call on the calling thread, while BuildGameArt, given threads, calls the same stage methods
 * directly and overlaps the painters with the font. Either way packing must wait until the font
 * and the painters are done, and Take comes last.
 */
#include "game/art/GameArt.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iterator>
#include <vector>

#include "engine/core/WorkerThreads.h"
#include "game/art/BirdArt.h"
#include "game/art/SpriteArt.h"

namespace game::art {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The painters are independent: each paints into a builder of its own.
using PaintFn = void (*)(engine::AtlasBuilder&);
constexpr PaintFn kPainters[] = {PaintBackgrounds, PaintBranches, PaintIcons,
                                 PaintWidgets,     PaintPieces,   PaintBirds};
constexpr int kPainterCount = int(std::size(kPainters));

}  // namespace

std::string FindFontFile() {
    std::vector<std::string> candidates;
    if (const char* env = std::getenv("PERCH_FONT")) candidates.emplace_back(env);
#ifdef PERCH_FONT_FILE
    candidates.emplace_back(PERCH_FONT_FILE);
#endif
#ifdef PERCH_SYSTEM_FONT_FILE
    candidates.emplace_back(PERCH_SYSTEM_FONT_FILE);
#endif
    std::error_code ec;
    // The first existing regular file wins, so a PERCH_FONT naming a missing file falls through to
    // the next candidate. Passing ec makes a failed lookup count as false instead of throwing.
    for (const std::string& c : candidates)
        if (!c.empty() && std::filesystem::is_regular_file(c, ec)) return c;
    return {};
}

// The parts get their full number here and the vector is never resized, so a worker's reference to
// its part stays valid.
GameArtBuilder::GameArtBuilder(int pageSize)
    : pageSize_(pageSize), art_(std::make_unique<GameArt>()), parts_(1 + kPainterCount) {}

GameArtBuilder::~GameArtBuilder() = default;

int GameArtBuilder::stepCount() const {
    return 1 + kPainterCount + 1;
}

void GameArtBuilder::BakeFont() {
    const auto t0 = Clock::now();
    const std::string fontFile = FindFontFile();
    std::string error;
    // Neither failure stops the build: the reason is added to problems, the glyph part stays
    // unbaked and the sprites are still painted and packed.
    if (fontFile.empty())
        art_->problems += "no font file found (install fonts-dejavu-core); labels stay blank. ";
    else if (!art_->font.Load(fontFile, error))
        art_->problems += error + "; labels stay blank. ";
    else
        art_->font.Bake(parts_[0]);
    art_->fontMs += MsSince(t0);
}

void GameArtBuilder::Paint(int painter) {
    // Part 0 belongs to the glyphs, so painter 0 writes part 1. No two painters share a part,
    // which lets them run at the same time without a lock.
    kPainters[painter](parts_[size_t(1 + painter)]);
}

void GameArtBuilder::Pack() {
    const auto t0 = Clock::now();
    engine::AtlasBuilder all;
    // Glyph ids come first so the font's frame ids stay valid.
    for (engine::AtlasBuilder& part : parts_) all.TakeFrom(std::move(part));
    std::string warning;
    art_->atlas = all.Build(pageSize_, &warning);
    art_->problems += warning;
    art_->packMs += MsSince(t0);
}

bool GameArtBuilder::Step() {
    if (next_ >= stepCount()) return false;
    // With six painters there are eight steps: 0 bakes the font, 1 to 6 run painters 0 to 5, and 7
    // packs. The call that packs already returns false.
    const int step = next_++;
    if (step == 0) {
        BakeFont();
    } else if (step <= kPainterCount) {
        const auto t0 = Clock::now();
        Paint(step - 1);
        art_->paintMs += MsSince(t0);
    } else {
        Pack();
    }
    return next_ < stepCount();
}

std::unique_ptr<GameArt> GameArtBuilder::Take() {
    // Leaves art_ null, so the stages can't run after this.
    return std::move(art_);
}

std::unique_ptr<GameArt> BuildGameArt(int pageSize) {
    GameArtBuilder builder(pageSize);
    if constexpr (!engine::kHasThreads) {
        while (builder.Step()) {
        }
        return builder.Take();
    }
    // The painters on workers while this thread bakes the font; the parts are
    // merged in their fixed order whatever finishes first.
    const auto t0 = Clock::now();
    // Declared after builder, so if something throws, the futures are destroyed first and wait for
    // their tasks while the builder still exists.
    std::vector<std::future<void>> jobs;
    for (int i = 0; i < kPainterCount; ++i)
        jobs.push_back(std::async(std::launch::async, [&builder, i] { builder.Paint(i); }));
    builder.BakeFont();
    // Waits for each painter and rethrows what it threw; Pack moves the parts away, so it can't
    // start earlier.
    for (auto& job : jobs) job.get();
    builder.art_->paintMs = MsSince(t0);
    builder.Pack();
    builder.next_ = builder.stepCount();
    return builder.Take();
}

}  // namespace game::art
