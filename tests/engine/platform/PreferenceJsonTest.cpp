// The store's text: what it writes reads back, and a damaged text is told
// apart from a good one however it was damaged.
#include <cstdio>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "engine/platform/PreferenceJson.h"
#include "tests/engine/platform/NewerStoreText.h"

namespace engine {
namespace {

// The tests write this list out with PreferencesToJson, damage or restyle the text, and check what
// ParsePreferences makes of it. EXPECT_EQ compares entries position by position, and parsed
// entries are expected in key order, with capitals before small letters, whatever section they
// came from. A new entry therefore belongs at its sorted place, not at the end. 0.5f has an exact
// binary form, so it can be compared with plain equality.
const std::vector<PrefEntry> kProgress = {{"BackGround_006", std::string("selected")},
                                          {"Stack_001", std::string("selected")},
                                          {"coin", 200},
                                          {"level", 10},
                                          {"numUndo", 5},
                                          {"volume", 0.5f}};

TEST(PreferenceJsonTest, WhatIsWrittenReadsBackWithItsVersion) {
    const std::string text = PreferencesToJson(kProgress);
    const PreferenceParse parsed = ParsePreferences(text);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.entries, kProgress);
    EXPECT_EQ(parsed.format, kPreferenceFormat);
    EXPECT_NE(text.find("\"checksum\": \"crc32:"), std::string::npos);
    // The same values always give the same text.
    EXPECT_EQ(PreferencesToJson(kProgress), text);
}

// 0xCBF43926 is the published check value of CRC-32 for these nine digits. Pinning it matters
// because checksums are stored in the text: another polynomial or starting value would still agree
// with itself in a round trip, yet reject stores already written.
TEST(PreferenceJsonTest, TheChecksumIsTheStandardCrc32) {
    EXPECT_EQ(Crc32(""), 0u);
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
}

// Whether a damaged text either is refused or still holds every value as it was.
void ExpectRefusedOrIntact(const std::string& damaged, const std::string& what) {
    const PreferenceParse parsed = ParsePreferences(damaged);
    if (parsed.ok()) {
        EXPECT_EQ(parsed.entries, kProgress) << what << " loaded changed values:\n" << damaged;
    }
}

TEST(PreferenceJsonTest, EveryTruncationIsRefused) {
    const std::string text = PreferencesToJson(kProgress);
    // Everything up to the closing brace; the final newline alone may go.
    for (std::size_t cut = 0; cut + 1 < text.size(); ++cut) {
        EXPECT_FALSE(ParsePreferences(text.substr(0, cut)).ok()) << "cut at " << cut;
    }
}

TEST(PreferenceJsonTest, EverySingleByteChangeIsRefusedOrChangesNothing) {
    const std::string text = PreferencesToJson(kProgress);
    int refused = 0;
    // Each byte is tried with four changes, added modulo 256, so 0xFF acts as minus one and 0x80
    // flips the top bit. None of them adds zero, so the byte really differs every time. A change
    // may still be harmless: a newline (0x0A) minus one is a tab (0x09), which JSON also takes as
    // spacing.
    for (std::size_t at = 0; at < text.size(); ++at) {
        for (const int delta : {1, 0x20, 0x80, 0xFF}) {
            std::string damaged = text;
            damaged[at] = static_cast<char>(static_cast<unsigned char>(damaged[at]) + delta);
            ExpectRefusedOrIntact(damaged, "byte " + std::to_string(at));
            refused += !ParsePreferences(damaged).ok();
        }
    }
    // Only a change inside the spacing can leave the contents as they were.
    EXPECT_GT(refused, static_cast<int>(text.size()) * 3);
}

struct Damage {
    const char* name;
    std::string text;
};

class DamagedTextTest : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedTextTest, IsRefusedWithAReason) {
    const PreferenceParse parsed = ParsePreferences(GetParam().text);
    EXPECT_FALSE(parsed.ok());
    // A refused text must not hand over the part that was read before the error.
    EXPECT_TRUE(parsed.entries.empty());
}

// Changes the first match only. The searched text must be present: otherwise find gives npos and
// replace throws std::out_of_range, so a change in the writer's spacing shows up instead of
// leaving a case undamaged.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// The renamed keys differ by one letter, and ChangedValue (10 to 1) stays well-formed JSON of the
// right type, so only the checksum can give it away. The Unchecked cases carry neither format nor
// checksum and must fail on their structure alone. The last argument turns each name into a test
// name suffix, so names must be unique and use only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, DamagedTextTest,
    ::testing::Values(
        Damage{"Empty", ""}, Damage{"EmptyObject", "{}"}, Damage{"Array", "[1, 2]"},
        Damage{"Number", "12"},
        Damage{"RenamedInts", Replaced(PreferencesToJson(kProgress), "\"ints\"", "\"vnts\"")},
        Damage{"RenamedStrings",
               Replaced(PreferencesToJson(kProgress), "\"strings\"", "\"strinks\"")},
        Damage{"RenamedChecksum",
               Replaced(PreferencesToJson(kProgress), "\"checksum\"", "\"checksun\"")},
        Damage{"RenamedFormat", Replaced(PreferencesToJson(kProgress), "\"format\"", "\"formet\"")},
        Damage{"ChangedValue",
               Replaced(PreferencesToJson(kProgress), "\"level\": 10", "\"level\": 1")},
        Damage{"IntBecomesText",
               Replaced(PreferencesToJson(kProgress), "\"coin\": 200", "\"coin\": \"200\"")},
        Damage{"SectionBecomesArray",
               Replaced(PreferencesToJson(kProgress), "\"floats\": {", "\"floats\": [")},
        Damage{"FormatBecomesText",
               Replaced(PreferencesToJson(kProgress), "\"format\": 2", "\"format\": \"2\"")},
        Damage{"UncheckedMissingASection", R"({"ints": {"level": 10}, "strings": {}})"},
        Damage{"UncheckedSectionIsANumber", R"({"ints": 5, "floats": {}, "strings": {}})"},
        Damage{"DeepNesting", std::string(100000, '[') + std::string(100000, ']')},
        Damage{"HugeNumber", R"({"ints": {"level": 1e999999}, "floats": {}, "strings": {})" +
                                 std::string(",\"format\": 2}")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PreferenceJsonTest, ATextFromBeforeTheCheckStillReads) {
    const PreferenceParse parsed = ParsePreferences(
        R"({"ints": {"level": 10, "coin": 200}, "floats": {}, "strings": {"Stack_001": "selected"}})");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.format, kPreferenceFormatUnchecked);
    // The text lists level before coin, but the entries are expected sorted by key across all
    // sections.
    EXPECT_EQ(parsed.entries,
              (std::vector<PrefEntry>{
                  {"Stack_001", std::string("selected")}, {"coin", 200}, {"level", 10}}));
}

TEST(PreferenceJsonTest, ATextFromANewerGameIsNotRead) {
    const PreferenceParse parsed =
        ParsePreferences(perch_test::AsNewerVersionWrites(PreferencesToJson(kProgress)));
    EXPECT_FALSE(parsed.ok());
    // Being newer is reported apart from ordinary damage, though both make ok() false.
    EXPECT_TRUE(parsed.newer());
    EXPECT_NE(parsed.error.find("newer version"), std::string::npos);
}

}  // namespace
}  // namespace engine
