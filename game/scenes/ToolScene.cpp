/*
 * Assembles the tool scene in code and wires its controls to the tools. LoadToolScene hands
 * BuildToolScene to the engine's scene loader; it makes the camera, then the two tool components,
 * then the card with its fields and buttons. The editor has to exist before the card is filled,
 * because each field is stored into it as it is made. One ToolLog is shared by the editor, the
 * reader and the log panel. Press handlers hold Ref handles and test them, so a press after the
 * target is gone does nothing.
 */
#include "game/scenes/ToolScene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "game/core/CameraController.h"
#include "game/scenes/SceneBuilder.h"
#include "game/tools/LevelEditor.h"
#include "game/tools/LevelFolder.h"
#include "game/tools/ReadData.h"
#include "game/tools/ToolLogPanel.h"

namespace game {

using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Text;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr float kLabelX = -330, kFieldX = 110;
constexpr Vec2 kFieldSize{620, 90};
constexpr int kLogRows = 16;
constexpr float kLogRowHeight = 44;

// Carried through the build so that Field and Switch know where to attach. The pointers stay null
// until BuildToolScene sets them; card must be set before the first Field or Switch call, since
// both use it as the parent.
struct ToolParts {
    Builder b;
    Transform* card = nullptr;
    LevelEditor* editor = nullptr;
};

// Makes a label and an input box at the card's two columns. A fieldY of 0 stands for "same height
// as the label", so a box cannot be put at exactly 0 beside a label at another height. The preset
// field passes y 140 and fieldY 70: label at 140, box at 70.
engine::InputField* Field(ToolParts& p, const std::string& name, const std::string& label, float y,
                          Vec2 size = kFieldSize, float fieldY = 0) {
    Builder& b = p.b;
    b.Label(name + "Label", p.card, label, {260, 80}, {kLabelX, y, 0}, 40, kInk, true)
        ->alignment(Text::Align::Left);
    GameObject* field = b.Node(name, p.card, size, {kFieldX, fieldY == 0 ? y : fieldY, 0});
    b.AddImage(field, sprites::kPanel, true);
    auto* input = field->AddComponent<engine::InputField>();
    // The text area is smaller than the box by 40 across and 20 down, so the standard 620 by 90
    // box holds 580 by 70 of text.
    Text* text = b.Label("Text", field->transform(), "", {size.x - 40, size.y - 20}, {}, 40);
    text->alignment(Text::Align::Left);
    input->textComponent = text;
    return input;
}

// A switch of the tool: its label says what it is and whether it is on.
template <class Apply>
void Switch(ToolParts& p, const std::string& name, const std::string& label, Vec3 at, Apply apply) {
    // The state is on the heap because it must outlive this call, and because copies of the
    // listener have to share one value. It starts false to agree with the ": OFF" label below.
    auto on = std::make_shared<bool>(false);
    Text* text = nullptr;
    // The button gets an empty handler at first: the real one needs the label, and the label needs
    // the button as its parent.
    Button* button = p.b.ButtonNode(name, p.card, sprites::kButtonWide, {380, 110}, at, [] {});
    text =
        p.b.Label("Text", button->transform(), label + ": OFF", {360, 100}, {}, 36, kWhite, true);
    Ref<Text> textRef(text);
    // apply runs only on a press, never during the build, so whatever it controls must start in
    // its off state by other means.
    button->onClick().AddPersistentListener([on, textRef, label, apply] {
        *on = !*on;
        if (textRef) textRef->text(label + (*on ? ": ON" : ": OFF"));
        apply(*on);
    });
}

void BuildToolScene(engine::Scene& scene, const ToolSceneOptions& options) {
    engine::Engine& engine = scene.engine();
    ToolParts p{Builder{engine}};
    Builder& b = p.b;

    GameObject* camObj = engine.CreateObject("Main Camera", scene);
    auto* cam = camObj->AddComponent<engine::Camera>();
    // Moves the camera back along z by its own distance, which puts the plane z = 0, where the
    // scene is laid out, exactly that far away.
    camObj->transform()->localPosition({0, 0, -cam->distance()});
    camObj->AddComponent<CameraController>()->cam = cam;

    GameObject* tools = engine.CreateObject("Tools", scene);
    auto log = std::make_shared<ToolLog>();
    p.editor = b.Node("LevelEditor", tools->transform())->AddComponent<LevelEditor>();
    p.editor->log = log;
    // The false here matches the OVERWRITE switch, which starts at OFF.
    p.editor->output = std::make_shared<LevelFolder>(options.outputFolder, false);
    auto* reader = b.Node("ReadData", tools->transform())->AddComponent<ReadData>();
    reader->log = log;
    reader->dataFolder = options.dataFolder;

    GameObject* canvasObj = engine.CreateObject("Canvas", scene);
    canvasObj->AddComponent<engine::Canvas>();
    Transform* canvas = canvasObj->transform();
    canvas->sizeDelta(kScreen);
    const float worldScale = 1.0f / engine::DesignScreen::kUnitsPerWorldUnit;
    // The canvas is laid out in design units and shrunk to world units here. Everything below it
    // inherits the scale, so sizes and positions on the card stay in design units.
    canvas->localScale({worldScale, worldScale, 1});
    b.AddImage(b.Backdrop("Background", canvas), sprites::kBackgroundDefault);
    p.card = b.ImageNode("Card", canvas, sprites::kPanel, {1020, 1860})->transform();

    b.Label("Title", p.card, "LEVEL TOOLS", {900, 100}, {0, 850, 0}, 64, kInk, true);
    Ref<LevelEditor> editor(p.editor);
    p.editor->levelField = Field(p, "LevelField", "LEVELS", 730);
    p.editor->numBottleField = Field(p, "NumBottleField", "BRANCHES", 620);
    // The fields start filled, so GENERATE pressed at once finds these texts and not empty boxes.
    p.editor->levelField->text("1-20, 25");
    p.editor->numBottleField->text("6, 7, 8");

    b.Label("GameModeLabel", p.card, "MODE", {260, 80}, {kLabelX, 510, 0}, 40, kInk, true)
        ->alignment(Text::Align::Left);
    // The press target is a plain button; the dropdown on the same object only holds the options
    // and the chosen index.
    Button* mode = b.ButtonNode("GameModeDropdown", p.card, sprites::kPanel, kFieldSize,
                                {kFieldX, 510, 0}, [] {});
    auto* dropdown = mode->gameObject()->AddComponent<engine::Dropdown>();
    dropdown->options = {"Classic", "Fog"};
    p.editor->gameModeDropdown = dropdown;
    // Repeats the first option by hand. If the options are reordered or renamed, this text has to
    // follow.
    Text* modeText = b.Label("Text", mode->transform(), "Classic", {580, 70}, {}, 40);
    Ref<engine::Dropdown> dropdownRef(dropdown);
    Ref<Text> modeTextRef(modeText);
    // The choice cycles with each press; the level's number decides its mode.
    mode->onClick().AddPersistentListener([dropdownRef, modeTextRef] {
        engine::Dropdown* d = dropdownRef.get();
        // The empty test also guards the remainder below, which would otherwise divide by zero.
        // With two options the index goes 0, 1, then (1 + 1) % 2 = 0 again.
        if (!d || d->options.empty()) return;
        d->value((d->value() + 1) % static_cast<int>(d->options.size()));
        if (modeTextRef) modeTextRef->text(*d->selectedText());
    });

    Switch(p, "BtnCertify", "CERTIFY", {-230, 390, 0}, [editor](bool on) {
        if (editor) editor->certify = on;
    });
    // Copied because options is a reference that need not outlive the build, while the listener
    // runs on later presses.
    const std::string folder = options.outputFolder;
    Switch(p, "BtnOverwrite", "OVERWRITE", {230, 390, 0}, [editor, folder](bool on) {
        // Each press puts a new LevelFolder in place of the old one, for the same folder but with
        // the new overwrite setting.
        if (editor) editor->output = std::make_shared<LevelFolder>(folder, on);
    });
    Button* generate = b.ButtonNode("BtnGenerate", p.card, sprites::kButtonWide, {420, 130},
                                    {-230, 260, 0}, [editor] {
                                        if (editor) editor->Generate();
                                    });
    b.Label("Text", generate->transform(), "GENERATE", {400, 120}, {}, 44, kWhite, true);

    engine::InputField* preset = Field(p, "PresetField", "PRESET", 140, {620, 230}, 70);
    preset->multiLine = true;
    preset->text("1-5\n4, 5\n\n6-10\n6");
    p.editor->presetField = preset;
    Button* runPreset = b.ButtonNode("BtnPreset", p.card, sprites::kButtonWide, {420, 130},
                                     {230, 260, 0}, [editor] {
                                         if (editor) editor->GeneratePreset();
                                     });
    b.Label("Text", runPreset->transform(), "PRESET", {400, 120}, {}, 44, kWhite, true);

    // The log: the newest lines at the bottom of the card.
    GameObject* panel =
        b.Node("LogPanel", p.card, {940, kLogRows * kLogRowHeight + 40}, {0, -440, 0});
    b.AddImage(panel, sprites::kInputField);
    auto* logPanel = panel->AddComponent<ToolLogPanel>();
    logPanel->log = log;
    // Centres the rows on the panel: (16 - 1) * 44 / 2 = 330, so row 0 sits at 330, row 1 at 286
    // and row 15 at -330. The panel is 16 * 44 + 40 = 744 high, which leaves a margin around them.
    const float top = (kLogRows - 1) * kLogRowHeight / 2;
    for (int i = 0; i < kLogRows; ++i) {
        Text* row = b.Label("Row_" + std::to_string(i), panel->transform(), "", {900, 40},
                            {0, top - float(i) * kLogRowHeight, 0}, 30);
        row->alignment(Text::Align::Left);
        // Rows are added from top to bottom, so the panel's row index grows downwards.
        logPanel->rows.emplace_back(row);
    }
    b.Label("Output", p.card, "OUTPUT: " + options.outputFolder, {940, 50}, {0, -880, 0}, 28, kInk)
        ->alignment(Text::Align::Left);
}

}  // namespace

engine::Scene& LoadToolScene(engine::Engine& engine, const ToolSceneOptions& options) {
    // options is captured by reference, which relies on the scene being built before this call
    // returns.
    return engine.LoadScene(kToolSceneName,
                            [&options](engine::Scene& scene) { BuildToolScene(scene, options); });
}

}  // namespace game
