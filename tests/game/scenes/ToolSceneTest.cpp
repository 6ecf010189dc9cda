// The tool scene as a designer uses it: the sheet shows on the first frame,
// typing into the fields and pressing generate or preset writes level files,
// the switches certify and allow overwriting, and the panel shows the lines.
#include "game/scenes/ToolScene.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/services/HeadlessServices.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/LevelFile.h"
#include "game/tools/LevelEditor.h"
#include "game/tools/LevelFolder.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class ToolSceneTest : public testing::Test {
protected:
    engine::HeadlessServices services{3};
    engine::Engine engine{services.services()};
    fs::path out = fs::path(PERCH_TEST_TMP) /
                   ("tool-scene-" +
                    std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));

    void SetUp() override {
        fs::remove_all(out);
        LoadToolScene(engine, {out.string(), PERCH_ASSETS_DIR});
        engine.Step(1.0f / 60);
    }
    void TearDown() override { fs::remove_all(out); }

    LevelEditor& editor() { return *engine.FindObjectOfType<LevelEditor>(); }
    void Tap(const char* path) {
        engine.eventSystem().Tap(engine.Find(path)->transform()->WorldCentre());
        engine.Step(1.0f / 60);
    }
    // Types into a field as a keyboard does: a press on it, backspaces, keys.
    void Type(const char* path, const std::string& text) {
        Tap(path);
        auto* field = engine.Find(path)->GetComponent<engine::InputField>();
        while (!field->text().empty()) engine.eventSystem().Backspace();
        engine.eventSystem().TypeText(text);
    }
    std::vector<std::string> PanelRows() {
        std::vector<std::string> rows;
        for (int i = 0; i < 16; ++i) {
            const std::string path =
                std::string(toolpaths::kLogPanel) + "/Row_" + std::to_string(i);
            rows.push_back(engine.Find(path)->GetComponent<engine::Text>()->text());
        }
        return rows;
    }
    bool PanelShows(const std::string& wanted) {
        for (const std::string& row : PanelRows())
            if (row.find(wanted) != std::string::npos) return true;
        return false;
    }
};

TEST_F(ToolSceneTest, TheDesignSheetShowsInThePanelOnTheFirstFrame) {
    EXPECT_TRUE(PanelShows("Value:0 175"));
    EXPECT_FALSE(fs::exists(out));  // nothing is written before a button is pressed
}

TEST_F(ToolSceneTest, TypedListsAndTheGenerateButtonWriteLevelFiles) {
    Type(toolpaths::kLevelField, "3-4");
    Type(toolpaths::kBottleField, "5, 6");
    // The field being typed in shows the caret; the other one its text.
    EXPECT_EQ(engine.Find(std::string(toolpaths::kBottleField) + "/Text")
                  ->GetComponent<engine::Text>()
                  ->text(),
              "5, 6_");
    Tap(toolpaths::kBtnGenerate);
    EXPECT_EQ(editor().levels, (std::vector<int>{3, 4}));
    EXPECT_TRUE(fs::exists(out / "level_3.json"));
    EXPECT_TRUE(fs::exists(out / "level_4.json"));
    EXPECT_TRUE(PanelShows("Wrote level_4.json"));

    // Again: the files are the designer's now; the panel says why nothing happened.
    Tap(toolpaths::kBtnGenerate);
    EXPECT_TRUE(PanelShows("already in"));
    Tap(toolpaths::kBtnOverwrite);
    Tap(toolpaths::kBtnCertify);
    EXPECT_TRUE(editor().certify);
    Tap(toolpaths::kBtnGenerate);
    EXPECT_TRUE(PanelShows("won in"));
    EXPECT_GE(editor().records.at(0).solverMoves, 1);
}

TEST_F(ToolSceneTest, ValidationErrorsShowInThePanel) {
    Type(toolpaths::kLevelField, "5-5");
    Tap(toolpaths::kBtnGenerate);
    EXPECT_TRUE(PanelShows("From level must be smaller than to level"));
    Type(toolpaths::kBottleField, "");
    Tap(toolpaths::kBtnGenerate);
    EXPECT_TRUE(PanelShows("The input field can't be empty"));
    EXPECT_FALSE(fs::exists(out / "level_5.json"));
}

TEST_F(ToolSceneTest, ThePresetButtonRunsEveryGroupOfTheMultiLineField) {
    Tap(toolpaths::kPresetField);
    auto* preset = engine.Find(toolpaths::kPresetField)->GetComponent<engine::InputField>();
    while (!preset->text().empty()) engine.eventSystem().Backspace();
    for (const char* line : {"2", "4", "", "7-8", "5"}) {
        engine.eventSystem().TypeText(line);
        engine.eventSystem().Enter();  // a new line, not the end of the edit
    }
    EXPECT_EQ(preset->text(), "2\n4\n\n7-8\n5\n");
    Tap(toolpaths::kBtnPreset);
    EXPECT_TRUE(PanelShows("numBottleText : 5"));
    for (const int level : {2, 7, 8}) EXPECT_TRUE(fs::exists(out / LevelFileName(level)));
}

TEST_F(ToolSceneTest, TheModeChoiceCyclesAndChangesNothingElse) {
    Tap(toolpaths::kModeDropdown);
    EXPECT_EQ(engine.Find(std::string(toolpaths::kModeDropdown) + "/Text")
                  ->GetComponent<engine::Text>()
                  ->text(),
              "Fog");
    Tap(toolpaths::kModeDropdown);
    EXPECT_EQ(editor().gameModeDropdown->value(), 0);
}

}  // namespace
}  // namespace game
