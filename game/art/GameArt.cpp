#include "game/art/GameArt.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <vector>

#include "game/art/BirdArt.h"
#include "game/art/SpriteArt.h"

namespace game::art {
namespace {

double MsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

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
    for (const std::string& c : candidates)
        if (!c.empty() && std::filesystem::is_regular_file(c, ec)) return c;
    return {};
}

std::unique_ptr<GameArt> BuildGameArt(int pageSize) {
    auto art = std::make_unique<GameArt>();
    auto t0 = std::chrono::steady_clock::now();

    // The painters are independent: each paints into a builder of its own on
    // a worker, and the results are merged in a fixed order.
    using Painter = void (*)(engine::AtlasBuilder&);
    const Painter painters[] = {PaintBackgrounds, PaintBranches, PaintIcons,
                                PaintWidgets,     PaintPieces,   PaintBirds};
    std::vector<std::future<engine::AtlasBuilder>> jobs;
    for (Painter paint : painters)
        jobs.push_back(std::async(std::launch::async, [paint] {
            engine::AtlasBuilder b;
            paint(b);
            return b;
        }));

    auto tf = std::chrono::steady_clock::now();
    engine::AtlasBuilder glyphs;
    const std::string fontFile = FindFontFile();
    std::string error;
    if (fontFile.empty())
        art->problems += "no font file found (install fonts-dejavu-core); labels stay blank. ";
    else if (!art->font.Load(fontFile, error))
        art->problems += error + "; labels stay blank. ";
    else
        art->font.Bake(glyphs);
    art->fontMs = MsSince(tf);

    engine::AtlasBuilder all;
    // Glyph ids come first so the font's frame ids stay valid.
    all.TakeFrom(std::move(glyphs));
    for (auto& job : jobs) all.TakeFrom(job.get());
    art->paintMs = MsSince(t0);

    auto tp = std::chrono::steady_clock::now();
    std::string warning;
    art->atlas = all.Build(pageSize, &warning);
    art->problems += warning;
    art->packMs = MsSince(tp);
    return art;
}

}  // namespace game::art
