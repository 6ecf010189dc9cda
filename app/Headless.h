// The headless game: no window, no sound device; the control protocol on
// standard input and output (--control), the level bot (--bot), or a plain
// run of --frames frames.
#pragma once

#include "app/AppOptions.h"

int RunHeadless(const AppOptions& options);
