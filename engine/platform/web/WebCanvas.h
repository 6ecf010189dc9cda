// The page's canvas: a WebGL 1 context on #canvas, its drawing buffer kept at
// the viewport's size times the device pixel ratio, at most 2 (rotation and
// resizes follow), and the pointer from touch and mouse events as a queue of
// samples in drawing-buffer pixels. Only the first finger down is the
// pointer; the events are taken (no scrolling, zooming or emulated mouse).
// The screen's safe area comes from the page's CSS (env(safe-area-inset-*)),
// measured with the viewport.
// Web build only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/InputSample.h"
#include "engine/platform/ScreenInsets.h"

namespace engine {

class WebCanvas {
public:
    WebCanvas() = default;
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    bool Open(std::string& error);
    // Resizes the drawing buffer when the viewport or the pixel ratio changed
    // (the window's resize event says so; rotation and zoom raise it too).
    void FitViewport();
    int width() const { return width_; }
    int height() const { return height_; }
    // The safe area's insets, in drawing-buffer pixels.
    const ScreenInsets& safeInsets() const { return insets_; }
    // The pointer queued since the last call (the page has no keys to give:
    // nothing on it takes typed text).
    InputSamples TakeInput();
    // Called when the page is hidden (another tab, the home screen) or closed.
    void OnHidden(std::function<void()> callback);

private:
    void Push(PointerSample::Kind kind, double cssX, double cssY);
    friend struct WebCanvasEvents;

    int width_ = 0, height_ = 0;
    double ratio_ = 1;
    ScreenInsets insets_;
    long finger_ = -1;  // the touch that is the pointer, -1 when none
    bool mouseDown_ = false;
    bool measure_ = true;  // the viewport may have changed since it was measured
    std::vector<PointerSample> pointer_;
    std::function<void()> hidden_;
};

}  // namespace engine
