#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

// How many drawing-buffer pixels the page gives a CSS pixel of its canvas. At most two: a
// third (a 3x phone) costs more than twice the frame in software WebGL and shows no finer
// art. And at most about a large phone's drawing buffer in all (824x1830 holds 60 frames a
// second with forty birds flying): a tablet at 2x would draw four times a phone's pixels and
// drop to fifty frames a second, so it gets fewer pixels a CSS pixel instead, though never
// fewer than one (a desktop window draws at least at its CSS size).
constexpr double kMaxCanvasPixelRatio = 2;
constexpr double kMaxCanvasPixels = 1.6e6;

inline double CanvasPixelRatio(double deviceRatio, double cssWidth, double cssHeight) {
    if (!(deviceRatio > 0) || !std::isfinite(deviceRatio)) deviceRatio = 1;
    double ratio = std::min(kMaxCanvasPixelRatio, deviceRatio);
    const double area = cssWidth * cssHeight;
    if (area > 0 && std::isfinite(area) && area * ratio * ratio > kMaxCanvasPixels)
        ratio = std::max(std::min(1.0, deviceRatio), std::sqrt(kMaxCanvasPixels / area));
    return ratio;
}

}  // namespace engine
