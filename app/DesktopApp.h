// The desktop game: a GLFW window in portrait showing the game scene through
// the GLES2 renderer, the mouse (or a touch screen) as the pointer, vsync at
// the game's 60 frames a second, the clock paused while the window is
// minimised. With --screenshot it steps --frames frames at a fixed 1/60 s
// (playing any --tap), draws the last one offscreen at --size and writes it
// as a PNG; that works under Xvfb. With --quit-after it plays that many
// frames in the window and quits (with --report, describing the last one).
// The taps of --tap reach the game as a mouse's presses and releases do.
#pragma once

#include "app/AppOptions.h"

int RunDesktop(const AppOptions& options);
