/*
 * Opens a GLFW window with a GL context and turns GLFW's callbacks into queued input samples.
 * Open() has to succeed before the calls that use window_; it also registers this object as the
 * window's user pointer, through which the static callbacks find it. They append to input_ while
 * GLFW handles events, and TakeInput() hands the queue over and leaves it empty.
 */
#include "engine/platform/glfw/GlfwWindow.h"

#include <GLFW/glfw3.h>

#include <utility>

namespace engine {
namespace {

// Shared by the whole process, because GLFW's error callback is given no window or user pointer.
// It holds only the latest message.
std::string& LastGlfwError() {
    static std::string error;
    return error;
}

void OnGlfwError(int, const char* description) {
    LastGlfwError() = description ? description : "unknown GLFW error";
}

}  // namespace

// window_ is null when Open() was not called or failed. glfwTerminate() ends GLFW for the whole
// process and destroys any windows left, so two of these objects must not overlap in time.
GlfwWindow::~GlfwWindow() {
    if (window_) glfwDestroyWindow(window_);
    glfwTerminate();
}

bool GlfwWindow::Open(const WindowOptions& options, std::string& error) {
    // Set before glfwInit(), which GLFW allows, so that a failing start already has a message to
    // report.
    glfwSetErrorCallback(OnGlfwError);
    if (!glfwInit()) {
        error = "no display (" + LastGlfwError() + ")";
        return false;
    }
    auto tryOpen = [&](bool es) {
        // Hints persist between window creations; without the reset those of the ES attempt would
        // carry over into the desktop GL one.
        glfwDefaultWindowHints();
        glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);
        glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
        if (es) {
            glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
            glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
            glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
        } else {
            glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_API);
            glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
            glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
        }
        window_ = glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr,
                                   nullptr);
        gles_ = es;
        return window_ != nullptr;
    };
    // The second attempt runs only when the first gave no window. If both fail, the message is
    // from the last error GLFW reported.
    if (!tryOpen(true) && !tryOpen(false)) {
        error = "cannot open a GL window (" + LastGlfwError() + ")";
        return false;
    }
    glfwMakeContextCurrent(window_);
    // Applies to the current context, so it has to follow glfwMakeContextCurrent().
    glfwSwapInterval(1);
    // Set before the callbacks, which use it unchecked. The class cannot be copied or moved, so
    // the address holds for the object's life.
    glfwSetWindowUserPointer(window_, this);
    glfwSetMouseButtonCallback(window_, OnButton);
    glfwSetCursorPosCallback(window_, OnCursor);
    glfwSetCharCallback(window_, OnChar);
    glfwSetKeyCallback(window_, OnKey);
    return true;
}

bool GlfwWindow::shouldClose() const {
    return glfwWindowShouldClose(window_);
}
void GlfwWindow::PollEvents() {
    glfwPollEvents();
}
void GlfwWindow::WaitEvents() {
    // Returns after a quarter of a second even without events, so the caller's loop keeps turning.
    glfwWaitEventsTimeout(0.25);
}
void GlfwWindow::SwapBuffers() {
    glfwSwapBuffers(window_);
}
bool GlfwWindow::iconified() const {
    return glfwGetWindowAttrib(window_, GLFW_ICONIFIED) == GLFW_TRUE;
}
void GlfwWindow::Resize(int w, int h) {
    glfwSetWindowSize(window_, w, h);
}
int GlfwWindow::framebufferWidth() const {
    int w = 0, h = 0;
    glfwGetFramebufferSize(window_, &w, &h);
    return w;
}
int GlfwWindow::framebufferHeight() const {
    int w = 0, h = 0;
    glfwGetFramebufferSize(window_, &w, &h);
    return h;
}
double GlfwWindow::time() const {
    return glfwGetTime();
}

InputSamples GlfwWindow::TakeInput() {
    InputSamples out;
    std::swap(out, input_);
    return out;
}

PointerSample GlfwWindow::Sample(PointerSample::Kind kind, double x, double y) const {
    // Window coordinates to framebuffer pixels (they differ on high-density screens).
    int ww = 1, wh = 1, fw = 1, fh = 1;
    // In a 540 x 960 window with a 1080 x 1920 framebuffer, the point (270, 480) becomes (540,
    // 960). A window size of zero is replaced by 1 to avoid dividing by zero.
    glfwGetWindowSize(window_, &ww, &wh);
    glfwGetFramebufferSize(window_, &fw, &fh);
    return {kind, float(x * fw / (ww > 0 ? ww : 1)), float(y * fh / (wh > 0 ? wh : 1))};
}

void GlfwWindow::OnButton(GLFWwindow* w, int button, int action, int) {
    // Other buttons are ignored. down_ pairs the samples: an Up is queued only after a Down, so a
    // release whose press was not seen here is dropped.
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w));
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    if (action == GLFW_PRESS) {
        self->down_ = true;
        self->input_.pointer.push_back(self->Sample(PointerSample::Kind::Down, x, y));
    } else if (action == GLFW_RELEASE && self->down_) {
        self->down_ = false;
        self->input_.pointer.push_back(self->Sample(PointerSample::Kind::Up, x, y));
    }
}

void GlfwWindow::OnCursor(GLFWwindow* w, double x, double y) {
    auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w));
    // Moves are queued whether or not the button is held; their place between Down and Up in the
    // queue tells a drag from a hover.
    self->input_.pointer.push_back(self->Sample(PointerSample::Kind::Move, x, y));
}

void GlfwWindow::OnChar(GLFWwindow* w, unsigned cp) {
    auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w));
    std::string utf8;
    // Encodes the code point as UTF-8, with six bits in each byte after the first. U+20AC takes
    // the three-byte branch: 0xE0 | 2, 0x80 | 0x02 and 0x80 | 0x2C give E2 82 AC. A value of
    // 0x110000 or more leaves the text empty, and nothing is queued.
    if (cp < 0x80) {
        utf8 += char(cp);
    } else if (cp < 0x800) {
        utf8 += char(0xC0 | (cp >> 6));
        utf8 += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        utf8 += char(0xE0 | (cp >> 12));
        utf8 += char(0x80 | ((cp >> 6) & 0x3F));
        utf8 += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x110000) {
        utf8 += char(0xF0 | (cp >> 18));
        utf8 += char(0x80 | ((cp >> 12) & 0x3F));
        utf8 += char(0x80 | ((cp >> 6) & 0x3F));
        utf8 += char(0x80 | (cp & 0x3F));
    }
    if (!utf8.empty()) self->input_.keys.push_back({KeySample::Kind::Text, std::move(utf8)});
}

void GlfwWindow::OnKey(GLFWwindow* w, int key, int, int action, int) {
    // Repeats count as presses, so holding Backspace queues one sample after another. These share
    // the queue with OnChar()'s text, which keeps typing and erasing in order.
    if (action != GLFW_PRESS && action != GLFW_REPEAT) return;
    auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w));
    if (key == GLFW_KEY_BACKSPACE) self->input_.keys.push_back({KeySample::Kind::Backspace, {}});
    if (key == GLFW_KEY_ENTER || key == GLFW_KEY_KP_ENTER)
        self->input_.keys.push_back({KeySample::Kind::Enter, {}});
}

}  // namespace engine
