/*
 * Checks how a level file's JSON text becomes a board and how an unplayable one is refused. Parse
 * takes the text, the number of branches on the board and the number of skins, and returns a
 * result whose ok() tells whether to read the level or the error. Validate applies the rules to a
 * level built in code and answers with an empty string when they hold. Two branches start empty,
 * so a level needs 4 * (numStack - 2) birds. ToJson writes the text that Parse reads back. The
 * last test covers size limits that apply to the whole text, not just to the parts a level uses.
 */
#include "game/core/LevelData.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// The expected error texts below spell these limits out as 12 branches and the types 0 to 9, so
// they have to change together with the constants.
constexpr int kBranches = LevelData::kBoardBranches;
constexpr int kSkins = LevelData::kBirdSkins;

// Four branches leave two to fill, which is exactly the 8 birds listed.
TEST(LevelDataTest, ReadsTheExampleLevel) {
    const LevelParseResult result =
        LevelData::Parse(R"({"numStack":4,"birdType":[1,0,1,0,0,1,0,1]})", kBranches, kSkins);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.level.numStack, 4);
    EXPECT_EQ(result.level.birdType, (std::vector<int>{1, 0, 1, 0, 0, 1, 0, 1}));
}

// The text "x" and the type -3 would be refused among the first eight entries. The unknown key
// "extra" must not matter either.
TEST(LevelDataTest, ReadsALongerListOnlyAsFarAsTheBranchesNeed) {
    // Entries past the eighth are never read, whatever they hold.
    const LevelParseResult result = LevelData::Parse(
        R"({"numStack":4,"birdType":[1,0,1,0,0,1,0,1,7,"x",-3],"extra":true})", kBranches, kSkins);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.level.birdType.size(), 8u);
}

TEST(LevelDataTest, WritesTheLevelFileFormatAndReadsItBack) {
    // Five branches need 12 birds, so the two 9s at the end are surplus: ToJson leaves them out,
    // and the level read back has 12 entries where this one has 14.
    const LevelData level{5, {0, 1, 2, 0, 1, 2, 0, 1, 2, 2, 1, 0, 9, 9}};
    const std::string text = level.ToJson();
    EXPECT_EQ(text, R"({"numStack":5,"birdType":[0,1,2,0,1,2,0,1,2,2,1,0]})");
    const LevelParseResult back = LevelData::Parse(text, kBranches, kSkins);
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.level.numStack, 5);
    EXPECT_EQ(back.level.birdType,
              std::vector<int>(level.birdType.begin(), level.birdType.begin() + 12));
}

// The level uses 5 branches and the types 0 to 2, so the limits 5 and 3 just fit, and lowering
// either by one must refuse the same text.
TEST(LevelDataTest, TheBoardSizeAndSkinCountAreParameters) {
    const std::string text = R"({"numStack":5,"birdType":[0,1,2,0,1,2,0,1,2,2,1,0]})";
    EXPECT_TRUE(LevelData::Parse(text, 5, 3).ok());
    EXPECT_FALSE(LevelData::Parse(text, 4, 3).ok());
    EXPECT_FALSE(LevelData::Parse(text, 5, 2).ok());
}

// One text that must be refused, with a fragment of the reason.
struct InvalidCase {
    const char* name;
    const char* text;
    const char* error;  // expected to appear in the error text
};

class LevelDataInvalidTest : public testing::TestWithParam<InvalidCase> {};

// Only a fragment is compared, so the wording around it may change, but the reason and the
// offending value must stay in the message.
TEST_P(LevelDataInvalidTest, IsRefusedWithAClearError) {
    const LevelParseResult result = LevelData::Parse(GetParam().text, kBranches, kSkins);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find(GetParam().error), std::string::npos) << result.error;
}

// The large numbers guard against narrowing before the range check: 4294967296 cut to 32 bits
// would be 0, a valid type, and 18446744073709551615 read as signed would be -1. In the last case
// the count of 8 birds is right, but three of type 0 and five of type 1 cannot fill whole
// branches.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelDataInvalidTest,
    testing::Values(
        InvalidCase{"Empty", "", "not JSON"},
        InvalidCase{"Truncated", R"({"numStack":4,"birdType":[1,0)", "not JSON"},
        InvalidCase{"Array", "[4,[1,0,1,0]]", "an array, not a JSON object"},
        InvalidCase{"Number", "4", "not a JSON object"},
        InvalidCase{"NoNumStack", R"({"birdType":[0,0,0,0]})", "\"numStack\" is missing"},
        InvalidCase{"NoBirdType", R"({"numStack":3})", "\"birdType\" is missing"},
        InvalidCase{"NumStackText", R"({"numStack":"4","birdType":[]})",
                    "a string, not an integer"},
        InvalidCase{"NumStackFraction", R"({"numStack":4.5,"birdType":[]})", "not an integer"},
        InvalidCase{"NumStackNull", R"({"numStack":null,"birdType":[]})", "null, not an integer"},
        InvalidCase{"BirdTypeObject", R"({"numStack":3,"birdType":{"0":1}})", "not an array"},
        InvalidCase{"BirdText", R"({"numStack":3,"birdType":[0,0,"0",0]})",
                    "entry 2 is a string, not an integer"},
        InvalidCase{"BirdBool", R"({"numStack":3,"birdType":[0,true,0,0]})",
                    "entry 1 is a boolean"},
        InvalidCase{"TooFewBranches", R"({"numStack":2,"birdType":[]})", "numStack 2 is below 3"},
        InvalidCase{"NegativeBranches", R"({"numStack":-4,"birdType":[]})",
                    "numStack -4 is below 3"},
        InvalidCase{"TooManyBranches", R"({"numStack":13,"birdType":[]})",
                    "numStack 13 is more than the 12 branches"},
        InvalidCase{"HugeBranches", R"({"numStack":99999999999,"birdType":[]})",
                    "numStack 99999999999 is more than"},
        // Beyond 64 bits the reader holds a whole number as a float: still a whole number.
        InvalidCase{"BeyondSixtyFourBits", R"({"numStack":99999999999999999999999,"birdType":[]})",
                    "numStack 1e+23 is out of range: more than the 12 branches"},
        InvalidCase{"BeyondUnsigned", R"({"numStack":18446744073709551615,"birdType":[]})",
                    "numStack 18446744073709551615 is out of range: more than the 12"},
        InvalidCase{"FarBelow", R"({"numStack":-99999999999999999999999,"birdType":[]})",
                    "numStack -1e+23 is out of range: below 3"},
        InvalidCase{"BirdBeyondSixtyFourBits",
                    R"({"numStack":3,"birdType":[0,0,0,99999999999999999999999]})",
                    "bird 3 has the type 1e+23, far outside"},
        InvalidCase{"ShortList", R"({"numStack":4,"birdType":[1,0,1,0,0,1,0]})",
                    "holds 7 birds, but numStack 4 needs 8"},
        InvalidCase{"NegativeType", R"({"numStack":3,"birdType":[0,0,-1,0]})",
                    "bird 2 has the negative type -1"},
        InvalidCase{"TypeWithoutSkin", R"({"numStack":3,"birdType":[10,10,10,10]})",
                    "type 10, but only types 0 to 9 have a skin"},
        InvalidCase{"HugeType", R"({"numStack":3,"birdType":[0,0,0,4294967296]})", "far outside"},
        InvalidCase{"CannotBeWon", R"({"numStack":4,"birdType":[0,0,0,1,1,1,1,1]})",
                    "type 0 occurs 3 times"}),
    [](const testing::TestParamInfo<InvalidCase>& info) { return std::string(info.param.name); });

// An empty string means valid. Three branches need four birds, so the list of three fails. With
// two 0s and six 1s neither type fills whole branches, and the message names type 0 alone.
TEST(LevelDataTest, ValidateChecksALevelMadeInCode) {
    EXPECT_EQ(LevelData({3, {2, 2, 2, 2}}).Validate(kBranches, kSkins), "");
    EXPECT_NE(LevelData({3, {2, 2, 2}}).Validate(kBranches, kSkins), "");
    // Eight of one type fill two branches: a level that can be won.
    EXPECT_EQ(LevelData({4, {1, 1, 0, 1, 1, 1, 0, 1}}).Validate(kBranches, kSkins),
              "type 0 occurs 2 times; a level can only be won when every type fills whole "
              "branches of 4");
    EXPECT_EQ(LevelData({4, {1, 1, 1, 1, 1, 1, 1, 1}}).Validate(kBranches, kSkins), "");
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Texts a few megabytes long that would cost many times their size once read:
// refused before they are, with a warning that says why, in place of a level
// that otherwise reads well.
TEST(LevelDataBoundsTest, DeepNestingAndEndlessListsAreRefusedBeforeTheyAreRead) {
    // Left without its closing brace so that further keys can be added; the check below shows that
    // the level itself reads well, so a later refusal comes from what was added.
    const std::string level = R"({"numStack":4,"birdType":[1,0,1,0,0,1,0,1])";
    ASSERT_TRUE(LevelData::Parse(level + "}", kBranches, kSkins).ok());

    // The depth sits under a key the level does not use, and the brackets are balanced, so only
    // the nesting limit can refuse the text.
    const std::string deep =
        level + R"(,"notes":)" + std::string(4000000, '[') + std::string(4000000, ']') + "}";
    const LevelParseResult nested = LevelData::Parse(deep, kBranches, kSkins);
    EXPECT_FALSE(nested.ok());
    EXPECT_NE(nested.error.find("nests arrays and objects more than 32 deep"), std::string::npos)
        << nested.error;

    // The list stays open for the million zeros that follow. Entries past the eighth do not count
    // for the board, but they do count towards the limit of values.
    std::string wide = R"({"numStack":4,"birdType":[1,0,1,0,0,1,0,1)";
    for (int i = 0; i < 1000000; ++i) wide += ",0";
    const LevelParseResult endless = LevelData::Parse(wide + "]}", kBranches, kSkins);
    EXPECT_FALSE(endless.ok());
    EXPECT_NE(endless.error.find("more than 100000 values"), std::string::npos) << endless.error;

    // Nesting and lengths a designer may use still read.
    std::string fine = level + R"(,"notes":)" + std::string(30, '[') + std::string(30, ']');
    fine += R"(,"list":[)";
    for (int i = 0; i < 50000; ++i) fine += i ? ",1" : "1";
    // Thirty arrays inside the object make 31 levels where 32 are allowed, and 50000 entries are
    // half of the permitted values.
    EXPECT_TRUE(LevelData::Parse(fine + "]}", kBranches, kSkins).ok());
}

}  // namespace
}  // namespace game
