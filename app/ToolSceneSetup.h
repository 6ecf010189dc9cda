// Where the tool scene of `perch --tools` writes and reads: generated level
// files go to generated/ in the data folder (--data-dir, else the player's
// data folder), and the design sheet is read from the game's assets.
#pragma once

#include "app/AppOptions.h"
#include "game/scenes/ToolScene.h"

game::ToolSceneOptions ToolSceneOptionsFor(const AppOptions& options);

// The tool scene without a window: runs --frames frames (the design sheet is
// read on the first) and prints the tools' log lines.
int RunToolsHeadless(const AppOptions& options);
