// What every frame a player sees keeps, read from the frame's report
// (app/harness/FrameReport.h): while a panel is open, nothing outside it lies over its
// labels (only a panel opened over it may); no number is covered by a
// decoration (the win's sparkle, the wind, flying coins, a leaving bird's
// ring; the guidance's hand may point at a button's stock); every label is drawn at least 0.8 of
// the first level's guidance line high (or of its own size, when that is smaller) and inside the
// screen; every button takes presses over at least 44 CSS pixels of a
// 360-pixel-wide phone each way. The screenshot tests and the randomized play
// test check every frame they look at with it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/ScreenFit.h"

// A label's line against the yardstick (the first level's guidance line, or its own size).
inline constexpr float kReadableShare = 0.8f;

// What the frame breaks, one line each; empty when it keeps every rule.
std::vector<std::string> FrameProblems(const nlohmann::json& report);
