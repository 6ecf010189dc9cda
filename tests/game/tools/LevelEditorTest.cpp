// The level generator: its validation lines, the records it deals, the
// preset groups, certification, and the folder it writes into.
#include "game/tools/LevelEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/core/Engine.h"
#include "engine/platform/posix/FaultyFileLayer.h"
#include "engine/services/HeadlessServices.h"
#include "engine/ui/InputField.h"
#include "game/core/LevelFile.h"
#include "game/tools/LevelBoard.h"
#include "game/tools/LevelDesigner.h"
#include "game/tools/LevelFolder.h"
#include "game/tools/LevelSolver.h"

namespace game {
namespace {

// Runs the level generator as a component in a headless engine and judges each run by three
// things: the returned status, the records it leaves and the lines it logs. Input arrives as two
// texts (levels and branch counts), from input fields, or as a preset of several groups. The first
// tests check parsing, deals, presets and certification without an output; the folder tests then
// attach one and look at the files on disk. Each test gets its own editor and a random source
// starting from the same seed, so its deals are repeatable.
class LevelEditorTest : public testing::Test {
protected:
    // Declaration order matters here: the engine is built from the services and the editor from
    // the engine, and members are initialised from top to bottom.
    engine::HeadlessServices services{7};
    engine::Engine engine{services.services()};
    LevelEditor* editor = engine.CreateObject("LevelEditor")->AddComponent<LevelEditor>();

    // Keeps log order, so back() is the latest error even when a test has run the generator more
    // than once.
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const ToolLog::Line& line : editor->log->lines())
            if (line.level == engine::LogLevel::Error) out.push_back(line.text);
        return out;
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const ToolLog::Line& line : editor->log->lines()) out.push_back(line.text);
        return out;
    }
    // The order is that of the records, not sorted: the list "1-3 , 25,7" must come out as 1, 2,
    // 3, 25, 7.
    std::vector<int> RecordLevels() const {
        std::vector<int> out;
        for (const GeneratedLevel& r : editor->records) out.push_back(r.level);
        return out;
    }
};

// One row of the validation table. The name becomes part of the test's name, so it must be unique
// and made of letters and digits.
struct ListCase {
    const char* name;
    const char* levels;
    const char* branches;
    LevelEditor::Status status;
    std::vector<int> made;  // the level numbers that got records
    const char* error;      // the one error line, or "" for none
};

// Joins the editor fixture to the table, so every row starts with a fresh editor and an empty log.
class LevelListTest : public LevelEditorTest, public testing::WithParamInterface<ListCase> {};

TEST_P(LevelListTest, ValidatesAsTheToolSays) {
    const ListCase& c = GetParam();
    EXPECT_EQ(editor->Generate(c.levels, c.branches), c.status);
    EXPECT_EQ(RecordLevels(), c.made);
    const std::vector<std::string> errors = Errors();
    // Looks at the first character because comparing two C strings with == would compare their
    // addresses.
    if (*c.error == '\0') {
        EXPECT_TRUE(errors.empty()) << errors.front();
    } else {
        // Stops here on any other count, since the next line would read past the end of an empty
        // list.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], c.error);
        // A run that stops makes no record and leaves no half-filled lists.
        EXPECT_TRUE(editor->levels.empty());
        EXPECT_TRUE(editor->numBottles.empty());
    }
}

using S = LevelEditor::Status;
// Text that cannot be read as an int gives NotANumber, and a number that breaks a rule gives
// Invalid. An empty field has its own message, while the empty end of "3-" is a bad number. A
// leading minus is a sign, so "-3" is a level below the limit and not a range. The two upper
// bounds on branches give different messages: 13 and 18 do not fit the board, 19 is already
// outside the tool's own bound.
INSTANTIATE_TEST_SUITE_P(
    Lists, LevelListTest,
    testing::Values(
        ListCase{
            "SameEnds", "5-5", "6", S::Invalid, {}, "From level must be smaller than to level"},
        ListCase{"Range", "5-7", "6", S::Done, {5, 6, 7}, ""},
        ListCase{"RangeAndSingles", " 1-3 , 25,7", "6", S::Done, {1, 2, 3, 25, 7}, ""},
        // Each level is one file: a level listed twice is refused, not written twice.
        ListCase{"LevelTwice", "1,1", "6", S::Invalid, {}, "Level 1 is listed twice"},
        ListCase{"LevelInARangeTwice", "3-6, 5", "6", S::Invalid, {}, "Level 5 is listed twice"},
        // A range has two ends; a third is a typing slip, not part of the range.
        ListCase{"ThreeEnds",
                 "1-2-3",
                 "6",
                 S::Invalid,
                 {},
                 "\"1-2-3\" is not a range: a range is two levels joined by one \"-\""},
        ListCase{"LevelOne", "1", "6", S::Done, {1}, ""},
        ListCase{"LevelZero", "0", "6", S::Invalid, {}, "The level must be larger than 1"},
        ListCase{"NegativeLevel", "-3", "6", S::Invalid, {}, "The level must be larger than 1"},
        ListCase{"RangeFromZero",
                 "0-4",
                 "6",
                 S::Invalid,
                 {},
                 "From level and to level must be larger than 1"},
        ListCase{"BackwardsRange",
                 "7-5",
                 "6",
                 S::Invalid,
                 {},
                 "From level must be smaller than to level"},
        ListCase{"FourBranches", "1", "4", S::Done, {1}, ""},
        ListCase{"TwelveBranches", "1", "12", S::Done, {1}, ""},
        // The board has twelve branches: the tool's bound of 18 would let
        // through levels the game cannot set up.
        ListCase{"ThirteenBranches",
                 "1",
                 "6, 13",
                 S::Invalid,
                 {},
                 "The board holds at most 12 branches; 13 do not fit"},
        ListCase{"EighteenBranches",
                 "1",
                 "18",
                 S::Invalid,
                 {},
                 "The board holds at most 12 branches; 18 do not fit"},
        ListCase{"ThreeBranches",
                 "1",
                 "3",
                 S::Invalid,
                 {},
                 "The number of bottles must be larger than 3"},
        ListCase{"NineteenBranches",
                 "1",
                 "6, 19",
                 S::Invalid,
                 {},
                 "The number of bottles must be smaller than 19"},
        ListCase{"EmptyLevels", "", "6", S::Invalid, {}, "The input field can't be empty"},
        ListCase{"EmptyBranches", "1", "", S::Invalid, {}, "The input field can't be empty"},
        ListCase{"Word", "1, two", "6", S::NotANumber, {}, "\"two\" is not a whole number"},
        ListCase{"OpenRange", "3-", "6", S::NotANumber, {}, "\"\" is not a whole number"},
        ListCase{"Fraction", "1", "6.5", S::NotANumber, {}, "\"6.5\" is not a whole number"},
        ListCase{"Overflow",
                 "99999999999",
                 "6",
                 S::NotANumber,
                 {},
                 "\"99999999999\" is not a whole number"},
        // A typing slip must not make a hundred million files (or run out of memory).
        ListCase{"HugeRange",
                 "1-100000000",
                 "6",
                 S::Invalid,
                 {},
                 "The level list holds more than 100000 levels"},
        // An error after valid items still makes nothing.
        ListCase{"LateError", "1-10, 0", "6", S::Invalid, {}, "The level must be larger than 1"}),
    [](const testing::TestParamInfo<ListCase>& info) { return info.param.name; });

// Two branches stay free, so 4 branches leave 2 to fill with 4 birds each: 8 birds of 2 types.
TEST_F(LevelEditorTest, FourBranchesDealTwoTypesOfFourBirdsEach) {
    ASSERT_EQ(editor->Generate("1-20", "4"), S::Done);
    for (const GeneratedLevel& r : editor->records) {
        EXPECT_EQ(r.data.numStack, 4);
        // Sorting a copy removes the random order of the deal, leaving only how often each type
        // occurs.
        std::vector<int> sorted = r.data.birdType;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1}));
    }
}

TEST_F(LevelEditorTest, EachLevelPicksItsBranchCountAndDealOnItsOwn) {
    ASSERT_EQ(editor->Generate("1-3", "6, 8"), S::Done);
    EXPECT_EQ(RecordLevels(), (std::vector<int>{1, 2, 3}));
    // Over many levels both counts come up, and every deal is a full set of types.
    ASSERT_EQ(editor->Generate("1-200", "6, 8"), S::Done);
    // Counts how often each branch count was picked and collects the distinct deals, to show that
    // neither is chosen once for the whole run.
    std::map<int, int> counts;
    std::set<std::vector<int>> deals;
    for (const GeneratedLevel& r : editor->records) {
        ++counts[r.data.numStack];
        // Four birds for each branch that is not left free: 16 birds for 6 branches, 24 for 8.
        ASSERT_EQ(r.data.birdType.size(), size_t(4 * (r.data.numStack - 2)));
        // An empty text means that the level has no fault to report.
        EXPECT_EQ(r.data.Validate(18, 16), "");
        deals.insert(r.data.birdType);
    }
    EXPECT_EQ(counts.size(), 2u);
    // An even pick gives about 100 of each in 200 levels; 50 leaves wide room for chance but fails
    // if one count is hardly ever picked.
    EXPECT_GT(counts[6], 50);
    EXPECT_GT(counts[8], 50);
    // Allows a few equal deals among the 200, but not one deal reused from level to level.
    EXPECT_GT(deals.size(), 190u);
}

TEST_F(LevelEditorTest, TheFieldsFeedTheButtons) {
    auto* levelField = engine.CreateObject("Levels")->AddComponent<engine::InputField>();
    auto* bottleField = engine.CreateObject("Bottles")->AddComponent<engine::InputField>();
    // The editor only points at the fields; the button's Generate without arguments takes its two
    // texts from them.
    editor->levelField = levelField;
    editor->numBottleField = bottleField;
    levelField->text("2-4");
    bottleField->text("5");
    EXPECT_EQ(editor->Generate(), S::Done);
    EXPECT_EQ(RecordLevels(), (std::vector<int>{2, 3, 4}));
    // Without its fields the button says what the designer must do.
    editor->levelField = nullptr;
    EXPECT_EQ(editor->Generate(), S::Invalid);
    EXPECT_EQ(Errors().back(), "The input field can't be empty");
}

TEST_F(LevelEditorTest, WithoutAFolderEachRecordIsLoggedAsItsLevelFile) {
    ASSERT_EQ(editor->Generate("1", "5"), S::Done);
    // With no output set, the last log line is the level's JSON. Parsing it back and comparing it
    // with the record shows that nothing is lost in the text.
    const LevelParseResult parsed = LevelData::Parse(Lines().back(), 12, 10);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.level, editor->records[0].data);
}

TEST_F(LevelEditorTest, APresetOfFiveLinesRunsTwoGroups) {
    // Groups are three lines apart: levels, branch counts, and a separator whose text does not
    // matter ("--" here, blank in the tests below). The records of both groups end up in one list.
    EXPECT_EQ(editor->GeneratePreset("1-2\n4\n--\n7\n5, 6\n"), S::Done);
    EXPECT_EQ(RecordLevels(), (std::vector<int>{1, 2, 7}));
    const std::vector<std::string> lines = Lines();
    EXPECT_EQ(lines[0], "lines : 1-2");
    EXPECT_EQ(lines[1], "levelText : 1-2");
    EXPECT_EQ(lines[2], "numBottleText : 4");
}

TEST_F(LevelEditorTest, APresetsLastGroupWithOnlyItsLevelLineIsIgnored) {
    // The last group has no line for branch counts. It is dropped without an error, so the preset
    // still counts as Done.
    EXPECT_EQ(editor->GeneratePreset("3\n4\n\n8-9"), S::Done);
    EXPECT_EQ(RecordLevels(), (std::vector<int>{3}));
    for (const std::string& line : Lines()) EXPECT_NE(line, "levelText : 8-9");
}

TEST_F(LevelEditorTest, APresetGroupThatBreaksARuleStopsOnlyItself) {
    // The first group fails and the second still makes level 2. The result stays Invalid although
    // a later group succeeded.
    EXPECT_EQ(editor->GeneratePreset("5-5\n4\n\n2\n4"), S::Invalid);
    EXPECT_EQ(RecordLevels(), (std::vector<int>{2}));
    EXPECT_EQ(Errors(), (std::vector<std::string>{"From level must be smaller than to level"}));
}

TEST_F(LevelEditorTest, ANonNumberStopsThePresetsRemainingGroups) {
    // Unlike a broken rule, a word in place of a number ends the whole preset: the valid groups
    // for levels 2 and 3 are not run.
    EXPECT_EQ(editor->GeneratePreset("1\nfour\n\n2\n4\n\n3\n4"), S::NotANumber);
    EXPECT_TRUE(editor->records.empty());
    EXPECT_EQ(Errors(), (std::vector<std::string>{"\"four\" is not a whole number"}));
}

TEST_F(LevelEditorTest, AnEmptyPresetSaysSo) {
    // Spaces, tabs and line ends alone count as empty.
    EXPECT_EQ(editor->GeneratePreset(" \n \t"), S::Invalid);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"The input field can't be empty"}));
}

TEST_F(LevelEditorTest, CertifiedRecordsAreWinnableUnderTheirLevelsRules) {
    editor->certify = true;
    ASSERT_EQ(editor->Generate("1-12", "6, 9, 12"), S::Done);
    for (const GeneratedLevel& r : editor->records) {
        SCOPED_TRACE(testing::Message() << "level " << r.level);
        // Rules are looked up by an index from 0 while levels count from 1: level 5 is index 4, a
        // fog level. Without the subtraction a level would be solved under its neighbour's rules.
        const SolveResult solved = LevelSolver::Solve(r.data, LevelDesigner::RulesFor(r.level - 1));
        ASSERT_TRUE(solved.solved());
        // Comparing with a second solve relies on the solver finding the same number of moves each
        // time for the same board and rules.
        EXPECT_EQ(r.solverMoves, solved.MoveCount());
        EXPECT_GE(r.draws, 1);
    }
    // More branches than the board holds are refused before anything is
    // certified (every board that fits can be).
    EXPECT_EQ(editor->Generate("1", "17"), S::Invalid);
    EXPECT_EQ(Errors().back(), "The board holds at most 12 branches; 17 do not fit");
}

TEST_F(LevelEditorTest, ASeedGivesTheSameRecords) {
    ASSERT_EQ(editor->Generate("1-5", "6, 7, 8"), S::Done);
    // A copy, because the next run replaces the editor's records.
    const std::vector<GeneratedLevel> first = editor->records;
    // Puts the random source back to the fixture's starting seed; otherwise the second run would
    // go on from where the first one stopped.
    services.random.Seed(7);
    ASSERT_EQ(editor->Generate("1-5", "6, 7, 8"), S::Done);
    // Also shows that a run starts a new list: appended records would make 10 here, not 5.
    ASSERT_EQ(editor->records.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(editor->records[i].data, first[i].data);
}

// Adds a folder on the real disk, named after the running test so that tests do not meet each
// other's files.
class LevelFolderTest : public LevelEditorTest {
protected:
    std::filesystem::path folder =
        std::filesystem::path(PERCH_TEST_TMP) /
        ("level-folder-" +
         std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted run may have left, but does not create the folder: writing into
    // one that does not exist yet is part of what is tested.
    void SetUp() override { std::filesystem::remove_all(folder); }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // A file that cannot be opened reads as an empty text, not as a failure.
    std::string Read(int level) const {
        std::ifstream in(folder / LevelFileName(level));
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(LevelFolderTest, WritesLevelFilesTheGameReads) {
    // The false means that existing level files may not be replaced.
    editor->output = std::make_shared<LevelFolder>(folder, false);
    ASSERT_EQ(editor->Generate("3, 5", "7"), S::Done);
    for (const GeneratedLevel& r : editor->records) {
        const LevelParseResult parsed = LevelData::Parse(Read(r.level), 12, 10);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        EXPECT_EQ(parsed.level, r.data);
    }
    std::vector<LevelFolder::Entry> entries;
    std::string error;
    ASSERT_TRUE(LevelFolder::List(folder, entries, error));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].level, 3);
    EXPECT_EQ(entries[1].level, 5);
}

TEST_F(LevelFolderTest, NeverReplacesADesignersFileUnlessAllowed) {
    editor->output = std::make_shared<LevelFolder>(folder, false);
    ASSERT_EQ(editor->Generate("2", "5"), S::Done);
    const std::string kept = Read(2);
    // A second run touching level 2 is refused whole: level 1 is not written either.
    EXPECT_EQ(editor->Generate("1-2", "9"), S::Failed);
    EXPECT_EQ(Read(2), kept);
    EXPECT_FALSE(std::filesystem::exists(folder / "level_1.json"));
    EXPECT_NE(Errors().back().find("level_2.json is already in"), std::string::npos);

    editor->output = std::make_shared<LevelFolder>(folder, true);
    ASSERT_EQ(editor->Generate("1-2", "9"), S::Done);
    // Certain to differ whatever is dealt: 5 branches hold 12 birds and 9 hold 28.
    EXPECT_NE(Read(2), kept);
    EXPECT_TRUE(std::filesystem::exists(folder / "level_1.json"));
}

// When the disk cannot tell whether a level file is there (a failing stat),
// the run is refused whole, as when the file is there: a designer's file is
// never written over on a guess.
TEST_F(LevelFolderTest, AFileThatCannotBeLookedAtIsNotWrittenOver) {
    editor->output = std::make_shared<LevelFolder>(folder, false);
    // Written through the real disk first, so there is a file to lose once the checks begin to
    // fail.
    ASSERT_EQ(editor->Generate("2", "5"), S::Done);
    const std::string kept = Read(2);
    engine::FaultyFileLayer files(engine::PosixFiles());
    // The check for an existing file fails with an error instead of answering yes or no.
    files.FailCall(engine::FileOp::Exists, 1, EIO, -1);
    editor->output = std::make_shared<LevelFolder>(folder, false, files);
    EXPECT_EQ(editor->Generate("2-3", "9"), S::Failed);
    EXPECT_EQ(Read(2), kept);
    // Level 3 was never on the disk, so its absence shows that the whole run was refused and not
    // just level 2.
    EXPECT_FALSE(std::filesystem::exists(folder / "level_3.json"));
    EXPECT_NE(
        Errors().back().find("Cannot tell whether " + (folder / "level_2.json").string() +
                             " is already there (" + std::strerror(EIO) + "); nothing was written"),
        std::string::npos)
        << Errors().back();
    // The faulty layer is local to this test but the editor belongs to the fixture and outlives
    // it, so the output built on that layer is dropped first.
    editor->output.reset();
}

TEST_F(LevelFolderTest, ListsOnlyLevelFiles) {
    std::filesystem::create_directories(folder);
    // Only the first two names count. The others have level 0, a leading zero, a letter, an extra
    // ending, another name, or no number at all.
    for (const char* name : {"level_4.json", "level_12.json", "level_0.json", "level_07.json",
                             "level_x.json", "level_5.json.tmp", "notes.txt", "level_.json"}) {
        std::ofstream(folder / name) << "{}";
    }
    std::vector<LevelFolder::Entry> entries;
    std::string error;
    ASSERT_TRUE(LevelFolder::List(folder, entries, error));
    std::vector<int> levels;
    for (const auto& e : entries) levels.push_back(e.level);
    // Ordered by number: by name, level_12.json would come before level_4.json.
    EXPECT_EQ(levels, (std::vector<int>{4, 12}));
    EXPECT_FALSE(LevelFolder::List(folder / "missing", entries, error));
    EXPECT_NE(error.find("cannot list"), std::string::npos);
}

}  // namespace
}  // namespace game
