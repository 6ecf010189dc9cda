/*
 * Turns the command-line options into the tool scene's folders and runs that scene on headless
 * services; the count of error lines in the editor's log decides the exit code.
 */
#include "app/ToolSceneSetup.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/platform/FileTextResources.h"
#include "engine/platform/posix/DataFolder.h"
#include "engine/services/HeadlessServices.h"
#include "game/tools/LevelEditor.h"

game::ToolSceneOptions ToolSceneOptionsFor(const AppOptions& options) {
    const std::filesystem::path data = options.dataDir.empty()
                                           ? engine::DefaultDataFolder()
                                           : std::filesystem::path(options.dataDir);
    game::ToolSceneOptions tools;
    tools.outputFolder = (data / "generated").string();
    tools.dataFolder = engine::FileTextResources::DefaultRoot().string();
    return tools;
}

int RunToolsHeadless(const AppOptions& options) {
    // Declared before the engine that is built on them, so they are destroyed after it.
    engine::HeadlessServices services(options.seed);
    engine::Engine engine(services.services());
    const game::ToolSceneOptions tools = ToolSceneOptionsFor(options);
    game::LoadToolScene(engine, tools);
    // Each step is a fixed 1/60 s: 120 frames are two seconds of game time however fast the
    // machine runs them.
    for (int i = 0; i < options.frames; ++i) engine.Step(1.0f / 60.0f);
    const auto* editor = engine.FindObjectOfType<game::LevelEditor>();
    int errors = 0;
    if (editor) {
        for (const game::ToolLog::Line& line : editor->log->lines()) {
            const bool error = line.level == engine::LogLevel::Error;
            // The bool adds 1 for an error line and 0 for another, so one error among three lines
            // makes the function return 1.
            errors += error;
            std::fprintf(error ? stderr : stdout, "%s%s\n", error ? "error: " : "",
                         line.text.c_str());
        }
    }
    std::printf("perch: tool scene ran %d frames headless; levels go to %s\n", options.frames,
                tools.outputFolder.c_str());
    return errors == 0 ? 0 : 1;
}
