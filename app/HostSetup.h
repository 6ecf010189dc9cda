// The headless game's setup from the command line: the harness knows no
// command-line options, so the app turns its options into what the game host
// starts with (and hands it the machine's sound device when --audio asks).
#pragma once

#include "app/AppOptions.h"
#include "app/harness/GameHost.h"

GameHostSetup HostSetupOf(const AppOptions& options);
