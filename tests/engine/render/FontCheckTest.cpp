// A damaged font gets a clear error before the font reader sees it: cut
// short anywhere, tables pointing outside the file, glyphs that contain
// themselves, a character map whose search would leave it.
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "engine/render/FontAtlas.h"
#include "engine/render/FontCheck.h"

namespace engine {
namespace {

// Damages copies of a real font, one field at a time, and expects both the font check and the
// atlas to refuse each with a reason. Small big-endian helpers find a table through the file's
// directory, follow its offset and overwrite bytes in place. The undamaged font and a tiny seed
// font must pass, which shows that the refusals come from the damage. Other tests use a stored
// broken font, short texts that are no font, and paths that cannot be loaded.
std::vector<unsigned char> GameFont() {
    std::ifstream in(PERCH_FONT_FILE, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Font numbers are stored high byte first: 00 01 00 00 reads as 65536. The index is not checked,
// so all four bytes must lie inside the file.
std::uint32_t U32(const std::vector<unsigned char>& f, std::size_t at) {
    return std::uint32_t(f[at]) << 24 | std::uint32_t(f[at + 1]) << 16 |
           std::uint32_t(f[at + 2]) << 8 | f[at + 3];
}
// The result is unsigned and widened, so a signed field needs a cast to 16 bits by the caller.
std::uint32_t U16(const std::vector<unsigned char>& f, std::size_t at) {
    return std::uint32_t(f[at]) << 8 | f[at + 1];
}
// Keeps the low 16 bits of the value, high byte first: 0x7FFF is stored as 7F FF.
void Put16(std::vector<unsigned char>& f, std::size_t at, std::uint32_t v) {
    f[at] = static_cast<unsigned char>(v >> 8);
    f[at + 1] = static_cast<unsigned char>(v);
}

// The directory entry of a table.
std::size_t Entry(const std::vector<unsigned char>& f, const char* tag) {
    for (std::size_t i = 0; i < U16(f, 4); ++i) {
        // Records of 16 bytes follow a 12-byte header, so the third starts at 44. In each, the tag
        // comes first, the table's offset is at +8 and its length at +12.
        const std::size_t entry = 12 + i * 16;
        if (std::equal(tag, tag + 4, f.begin() + long(entry))) return entry;
    }
    // Marks the test as failed but does not stop it; the caller goes on with entry 0, the start of
    // the file.
    ADD_FAILURE() << "no table " << tag;
    return 0;
}

class FontCheckTest : public ::testing::Test {
protected:
    // A font file that cannot be opened reads as an empty vector. Failing here keeps the test body
    // from running and indexing into it.
    void SetUp() override { ASSERT_GT(font.size(), 100000u) << PERCH_FONT_FILE; }
    // Refused with a reason, by the check and by the atlas alike.
    void ExpectRefused(const std::vector<unsigned char>& bad, const std::string& what) {
        EXPECT_FALSE(CheckTrueTypeFont(bad).empty()) << what;
        FontAtlas atlas;
        std::string error;
        EXPECT_FALSE(atlas.LoadFromMemory(bad, error)) << what;
        EXPECT_FALSE(error.empty()) << what;
        EXPECT_FALSE(atlas.loaded());
    }
    std::vector<unsigned char> font = GameFont();
};

TEST_F(FontCheckTest, TheGamesFontPassesAndLoads) {
    EXPECT_EQ(CheckTrueTypeFont(font), "");
    FontAtlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.LoadFromMemory(font, error)) << error;
    EXPECT_GT(atlas.glyph('A').advance, 0.3f);
}

// The font fuzzer's smallest seed must be a font that gets through, or the
// fuzzer would never reach the font reader.
TEST_F(FontCheckTest, TheFuzzersTinyFontPassesAndLoads) {
    std::ifstream in(std::string(PERCH_ASSETS_DIR) + "/../tests/fuzz/seeds/font/tiny.ttf",
                     std::ios::binary);
    const std::vector<unsigned char> tiny{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    ASSERT_FALSE(tiny.empty());
    EXPECT_EQ(CheckTrueTypeFont(tiny), "");
    FontAtlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.LoadFromMemory(tiny, error)) << error;
    EXPECT_FLOAT_EQ(atlas.glyph('A').advance, 1.0f);
    AtlasBuilder builder;
    atlas.Bake(builder);
    // Baking alone gives the glyph its frame; no atlas has to be built from the builder first.
    EXPECT_NE(atlas.glyph('A').frame, SpriteAtlas::kNone);
}

TEST_F(FontCheckTest, AFontCutShortAnywhereIsRefused) {
    ExpectRefused({font.begin(), font.begin() + 20000}, "cut at 20000");
    // The odd step makes the cuts fall at every remainder of four: 0, 4099, 8198, 12297. The first
    // is an empty file, and the whole font is never reached.
    for (std::size_t cut = 0; cut < font.size(); cut += 4099) {
        const std::vector<unsigned char> bad(font.begin(), font.begin() + long(cut));
        EXPECT_FALSE(CheckTrueTypeFont(bad).empty()) << "cut at " << cut;
    }
}

TEST_F(FontCheckTest, ATableOutsideTheFileIsNamed) {
    std::vector<unsigned char> bad = font;
    const std::size_t glyf = Entry(bad, "glyf");
    // This is the highest of the length's four bytes, so the table now claims at least 0x7F000000
    // bytes, about 2 GB.
    bad[glyf + 12] = 0x7F;  // its length
    EXPECT_EQ(CheckTrueTypeFont(bad), "the table \"glyf\" lies outside the file");
    ExpectRefused(bad, "glyf length");
}

TEST_F(FontCheckTest, AGlyphThatContainsItselfIsRefused) {
    std::vector<unsigned char> bad = font;
    const std::size_t loca = U32(bad, Entry(bad, "loca") + 8);
    const std::size_t glyf = U32(bad, Entry(bad, "glyf") + 8);
    // The field at +50 of "head" tells the width of the "loca" entries: 1 means 32 bits, otherwise
    // 16.
    const bool longLoca = U16(bad, U32(bad, Entry(bad, "head") + 8) + 50) == 1;
    const std::size_t glyphs = U16(bad, U32(bad, Entry(bad, "maxp") + 8) + 4);
    for (std::size_t g = 0; g < glyphs; ++g) {
        // Short entries hold half the offset, so a stored 100 means byte 200 of "glyf".
        const std::size_t start =
            glyf + (longLoca ? U32(bad, loca + g * 4) : U16(bad, loca + g * 2) * 2);
        // A glyph ends where the next begins. "loca" has one entry more than there are glyphs, so
        // this also holds for the last one.
        const std::size_t end =
            glyf + (longLoca ? U32(bad, loca + g * 4 + 4) : U16(bad, loca + g * 2 + 2) * 2);
        // Equal offsets mean an empty glyph with no header to read. A negative contour count marks
        // a composite; without the cast, 0xFFFF would be 65535 and not -1.
        if (end > start && static_cast<std::int16_t>(U16(bad, start)) < 0) {
            // The glyph header takes 10 bytes and the first part's flags 2 more, so its glyph
            // index is at +12.
            Put16(bad, start + 12, std::uint32_t(g));  // its first part is itself
            EXPECT_NE(CheckTrueTypeFont(bad).find("contains itself"), std::string::npos);
            ExpectRefused(bad, "self-containing glyph");
            return;
        }
    }
    FAIL() << "the font has no composite glyph";
}

TEST_F(FontCheckTest, AGlyphBoxTurnedInsideOutIsRefused) {
    // Found by the font fuzzer: the reader took a negative size for the
    // glyph's bitmap.
    std::vector<unsigned char> bad = font;
    const std::size_t glyf = U32(bad, Entry(bad, "glyf") + 8);
    const std::size_t loca = U32(bad, Entry(bad, "loca") + 8);
    const bool longLoca = U16(bad, U32(bad, Entry(bad, "head") + 8) + 50) == 1;
    // The first "loca" entry belongs to glyph 0, so no index is added.
    const std::size_t first = glyf + (longLoca ? U32(bad, loca) : U16(bad, loca) * 2);
    Put16(bad, first + 2, 0x7FFF);  // xMin above any xMax
    EXPECT_NE(CheckTrueTypeFont(bad).find("box turned inside out"), std::string::npos);
    ExpectRefused(bad, "inside-out box");
}

TEST_F(FontCheckTest, APartPlacedBeyondWhatTheReaderCanHoldIsRefused) {
    // Found by the font fuzzer (kept as a seed): a composite's offset and
    // scale put its points outside the 16 bits the reader keeps them in.
    std::ifstream in(
        std::string(PERCH_ASSETS_DIR) + "/../tests/fuzz/seeds/font/part-placed-too-far.ttf",
        std::ios::binary);
    const std::vector<unsigned char> found{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    // An unreadable seed would come back empty and be refused too, but for the wrong reason.
    ASSERT_FALSE(found.empty());
    EXPECT_NE(CheckTrueTypeFont(found).find("places a part too far out"), std::string::npos)
        << CheckTrueTypeFont(found);
    ExpectRefused(found, "part placed too far");
}

TEST_F(FontCheckTest, ACharacterMapWhoseSearchWouldLeaveItIsRefused) {
    std::vector<unsigned char> bad = font;
    const std::size_t cmap = U32(bad, Entry(bad, "cmap") + 8);
    for (std::size_t i = 0; i < U16(bad, cmap + 2); ++i) {
        // Each map record takes 8 bytes after a 4-byte header, with its offset in the last four,
        // counted from the start of "cmap".
        const std::size_t map = cmap + U32(bad, cmap + 4 + i * 8 + 4);
        // Only format 4 maps have this field at +12. All of them are changed, so it does not
        // matter which one the reader would choose; two records sharing a map just write the same
        // value twice.
        if (U16(bad, map) == 4) Put16(bad, map + 12, 0xFFFE);  // the range shift
    }
    EXPECT_NE(CheckTrueTypeFont(bad).find("search fields"), std::string::npos);
    ExpectRefused(bad, "range shift");
}

TEST_F(FontCheckTest, NotAFontAtAll) {
    // The zero bytes need an explicit length, since a plain literal would end at the first one.
    // "ttcf" and "OTTO" are genuine opening tags, of font collections and of fonts with CFF
    // outlines.
    for (const std::string& text :
         std::vector<std::string>{"", "hello", "ttcf", std::string(64, '\0'),
                                  std::string("OTTO") + std::string(60, 'x')}) {
        ExpectRefused({text.begin(), text.end()}, "text \"" + text + "\"");
    }
}

TEST_F(FontCheckTest, AFileThatIsNoFontGivesAClearErrorWithItsName) {
    FontAtlas atlas;
    std::string error;
    // This device never reaches an end of file, so the test finishes only if loading gives up by
    // itself.
    EXPECT_FALSE(atlas.Load("/dev/zero", error));
    EXPECT_NE(error.find("/dev/zero"), std::string::npos) << error;
    EXPECT_FALSE(atlas.Load(std::string(PERCH_TEST_TMP) + "/no-such-font.ttf", error));
}

}  // namespace
}  // namespace engine
