// What a drawn frame shows, in the screen's pixels (origin top left), for
// the checks that look at a screenshot: every branch in play with its
// sprite and bounds, every bird shown with its type and where its body is,
// every label drawn with its text, colour, bounds and where its lines went, and the open panels.
// Written beside a screenshot by `perch --screenshot FILE --report FILE`.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/render/DrawList.h"

namespace engine {
class Engine;
class SceneDrawer;
}  // namespace engine

// `drawer` drew the frame, with `view` (DrawList::view); it says where labels' lines went.
nlohmann::json DescribeFrame(engine::Engine& engine, const engine::SceneDrawer& drawer,
                             const engine::DrawView& view);
