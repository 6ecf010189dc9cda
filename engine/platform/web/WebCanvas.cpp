/*
 * Opens a WebGL context on the page's canvas and turns browser events into queued pointer samples.
 * Open measures the canvas before it registers the handlers, so the first event is already scaled
 * by the right ratio; each handler gets the WebCanvas as its user pointer, so the object has to
 * stay in place while events can come. Touch and mouse samples go through Push and wait for
 * TakeInput. A resize only sets measure_, which the next FitViewport acts on.
 */
#include "engine/platform/web/WebCanvas.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/CanvasRatio.h"

namespace {

constexpr const char* kCanvas = "#canvas";

// pagehide has no html5.h callback; the page calls back into the game.
EM_JS(void, perch_watch_pagehide, (void* canvas), {
    window.addEventListener(
        "pagehide", function() { _perch_page_hidden(canvas); });
});

// The safe area's insets in CSS pixels (top, right, bottom, left), as the
// page's CSS gives them: the padding of an empty, unseen element the page
// gets for it.
EM_JS(void, perch_safe_insets, (double* out), {
    var probe = document.getElementById("perch-safe-area");
    if (!probe) {
        probe = document.createElement("div");
        probe.id = "perch-safe-area";
        probe.setAttribute("aria-hidden", "true");
        // The 0px fallbacks give zero padding where the browser knows no such inset. The element
        // stays in the page, so later calls find it by its id.
        probe.style.cssText =
            "position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;" +
            "padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) " +
            "env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)";
        document.body.appendChild(probe);
    }
    var style = getComputedStyle(probe);
    [ "paddingTop", "paddingRight", "paddingBottom", "paddingLeft" ].forEach(
        function(side, i) { HEAPF64[(out >> 3) + i] = parseFloat(style[side]) || 0; });
});

}  // namespace

namespace engine {

struct WebCanvasEvents {
    // Follows one finger by its identifier: with finger 5 down, the start of finger 6 and its
    // moves are skipped. When 5 lifts, 6 does not take over, as only a new touchstart claims the
    // pointer.
    static EM_BOOL Touch(int type, const EmscriptenTouchEvent* e, void* user) {
        auto* c = static_cast<WebCanvas*>(user);
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (!t.isChanged) continue;
            if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
                if (c->finger_ != -1) continue;  // one finger is the pointer
                c->finger_ = t.identifier;
                c->Push(PointerSample::Kind::Down, double(t.targetX), double(t.targetY));
            } else if (t.identifier == c->finger_) {
                if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                    c->Push(PointerSample::Kind::Move, double(t.targetX), double(t.targetY));
                } else {  // touchend, touchcancel
                    // A cancelled touch also ends in an Up, so no press is left hanging when the
                    // browser takes the gesture away.
                    c->Push(PointerSample::Kind::Up, double(t.targetX), double(t.targetY));
                    c->finger_ = -1;
                }
            }
        }
        // Taking the event keeps the browser from sending emulated mouse events, which would queue
        // the same tap twice.
        return EM_TRUE;
    }

    static EM_BOOL Mouse(int type, const EmscriptenMouseEvent* e, void* user) {
        auto* c = static_cast<WebCanvas*>(user);
        if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
        const double x = double(e->targetX), y = double(e->targetY);
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
            c->mouseDown_ = true;
            c->Push(PointerSample::Kind::Down, x, y);
        } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
            // Releases are listened for on the whole document, so one whose press began off the
            // canvas arrives here and is left to the page.
            if (!c->mouseDown_) return EM_FALSE;
            c->mouseDown_ = false;
            c->Push(PointerSample::Kind::Up, x, y);
        } else {
            c->Push(PointerSample::Kind::Move, x, y);
        }
        return EM_TRUE;
    }

    // Rotation, a resized window or a zoom: the next frame measures the canvas again.
    static EM_BOOL Resized(int, const EmscriptenUiEvent*, void* user) {
        static_cast<WebCanvas*>(user)->measure_ = true;
        return EM_FALSE;
    }

    // Both the visibility change and pagehide end here, so one departure may run the callback
    // twice.
    static void Hidden(WebCanvas* c) {
        if (c->hidden_) c->hidden_();
    }

    static EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
        if (e->hidden) Hidden(static_cast<WebCanvas*>(user));
        return EM_FALSE;
    }
};

bool WebCanvas::Open(std::string& error) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.majorVersion = 1;
    attrs.minorVersion = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = emscripten_webgl_create_context(kCanvas, &attrs);
    if (gl <= 0) {
        error = "this browser gives the page no WebGL";
        return false;
    }
    emscripten_webgl_make_context_current(gl);
    FitViewport();
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, WebCanvasEvents::Touch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, WebCanvasEvents::Touch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, WebCanvasEvents::Touch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, WebCanvasEvents::Touch);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, WebCanvasEvents::Mouse);
    emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, WebCanvasEvents::Mouse);
    // A release outside the canvas still ends the press.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE,
                                    WebCanvasEvents::Mouse);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, WebCanvasEvents::Visibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE,
                                   WebCanvasEvents::Resized);
    perch_watch_pagehide(this);
    return true;
}

void WebCanvas::FitViewport() {
    // Measuring makes the browser lay the page out: only after a resize.
    if (!measure_) return;
    measure_ = false;
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    ratio_ = CanvasPixelRatio(emscripten_get_device_pixel_ratio(), cssW, cssH);
    double css[4] = {0, 0, 0, 0};
    perch_safe_insets(css);
    insets_ = {float(css[0] * ratio_), float(css[1] * ratio_), float(css[2] * ratio_),
               float(css[3] * ratio_)};
    // Rounded to whole pixels: 411.4 CSS pixels at ratio 2 give 823. A collapsed canvas still gets
    // one pixel, so the size is never zero.
    const int w = std::max(1, int(std::lround(cssW * ratio_)));
    const int h = std::max(1, int(std::lround(cssH * ratio_)));
    // Setting a canvas's size clears it even when the size is the same, so an unchanged one is
    // left alone. The ratio and insets above are stored either way.
    if (w == width_ && h == height_) return;
    width_ = w;
    height_ = h;
    emscripten_set_canvas_element_size(kCanvas, w, h);
}

void WebCanvas::Push(PointerSample::Kind kind, double cssX, double cssY) {
    // Scaled as it arrives, so a queued sample keeps the ratio of its moment: 100.5 at ratio 2 is
    // stored as 201.
    pointer_.push_back({kind, float(cssX * ratio_), float(cssY * ratio_)});
}

InputSamples WebCanvas::TakeInput() {
    InputSamples out;
    out.pointer.swap(pointer_);
    return out;
}

void WebCanvas::OnHidden(std::function<void()> callback) {
    hidden_ = std::move(callback);
}

}  // namespace engine

// C linkage gives the page's script the name it calls, and KEEPALIVE keeps the linker from
// dropping a function that no C++ code calls.
extern "C" EMSCRIPTEN_KEEPALIVE void perch_page_hidden(void* canvas) {
    engine::WebCanvasEvents::Hidden(static_cast<engine::WebCanvas*>(canvas));
}
