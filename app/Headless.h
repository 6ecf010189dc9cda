// The headless game: no window, no sound device; the control protocol on
// standard input and output (--control), the level bot (--bot), or a plain
// run of --frames frames.
#pragma once

#include <ostream>

#include "app/AppOptions.h"

class ControlInput;
class GameHost;

int RunHeadless(const AppOptions& options);

// The control session of --control: each request line of `input` is handled
// and its reply written to `out`. When the input ends (or cannot be read
// any more) the store is written out; the exit status: 0, kExitNotSaved when
// the store could not be written, kExitReplyFailed when a reply could not be.
int ServeControl(GameHost& host, ControlInput& input, std::ostream& out);
