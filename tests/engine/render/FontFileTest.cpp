// Reading the labels' font from its file: the atlas keeps the file's bytes and
// no more, and a file over the size cap is refused with its name.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "LiveHeap.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/FontCheck.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(FontFileTest, ALoadedFontHoldsAboutTheFilesSize) {
    if (!perch_test::LiveHeapCounted()) GTEST_SKIP() << "the heap is not counted in this build";
    const auto size = static_cast<long long>(fs::file_size(PERCH_FONT_FILE));
    const long long before = perch_test::LiveHeapBytes();
    FontAtlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.Load(PERCH_FONT_FILE, error)) << error;
    const long long held = perch_test::LiveHeapBytes() - before;
    EXPECT_GE(held, size);
    // The bytes, the glyphs' metrics and the reading's last piece at most.
    EXPECT_LT(held, size + 128 * 1024) << "a " << size << "-byte font holds " << held << " bytes";
    EXPECT_GT(atlas.glyph('A').advance, 0.3f);
}

TEST(FontFileTest, AFileOverTheCapIsRefusedWithItsName) {
    const fs::path dir = fs::path(PERCH_TEST_TMP) / "font-file";
    fs::create_directories(dir);
    const fs::path big = dir / "big.ttf";
    {
        // The game's font at its head, so only the size is wrong.
        std::ifstream in(PERCH_FONT_FILE, std::ios::binary);
        std::ofstream out(big, std::ios::binary | std::ios::trunc);
        out << in.rdbuf();
    }
    struct Case {
        std::uintmax_t size;
        bool loads;
    };
    for (const Case c : {Case{kMaxFontFileSize + 1, false}, Case{kMaxFontFileSize, true}}) {
        fs::resize_file(big, c.size);
        FontAtlas atlas;
        std::string error;
        EXPECT_EQ(atlas.Load(big.string(), error), c.loads) << c.size << ": " << error;
        if (!c.loads) {
            EXPECT_NE(error.find("larger than 32 MiB"), std::string::npos) << error;
            EXPECT_NE(error.find(big.string()), std::string::npos) << error;
        }
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
