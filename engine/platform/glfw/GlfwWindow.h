// The desktop window: GLFW with an OpenGL ES 2.0 context (or GL 2.1 where no
// ES context can be had), vsync, and the pointer as a queue of presses,
// moves and releases in framebuffer pixels (origin at the top left). A
// touch screen reaches GLFW as the mouse, so both arrive here the same way.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/InputSample.h"

struct GLFWwindow;

namespace engine {

struct WindowOptions {
    std::string title = "Perch";
    int width = 540, height = 960;
    bool visible = true;
};

class GlfwWindow {
public:
    GlfwWindow() = default;
    ~GlfwWindow();
    GlfwWindow(const GlfwWindow&) = delete;
    GlfwWindow& operator=(const GlfwWindow&) = delete;

    bool Open(const WindowOptions& options, std::string& error);
    bool gles() const { return gles_; }
    bool shouldClose() const;
    void PollEvents();
    // Sleeps until something happens (while minimised).
    void WaitEvents();
    void SwapBuffers();
    bool iconified() const;
    // Asks for a window of w x h screen coordinates; the framebuffer follows once the window
    // system has made the change (the next frame on a local display).
    void Resize(int w, int h);
    int framebufferWidth() const;
    int framebufferHeight() const;
    double time() const;
    // The keys and the pointer queued since the last call.
    InputSamples TakeInput();

private:
    static void OnButton(GLFWwindow* w, int button, int action, int mods);
    static void OnCursor(GLFWwindow* w, double x, double y);
    static void OnChar(GLFWwindow* w, unsigned codepoint);
    static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    PointerSample Sample(PointerSample::Kind kind, double x, double y) const;

    GLFWwindow* window_ = nullptr;
    bool gles_ = true;
    bool down_ = false;
    InputSamples input_;
};

}  // namespace engine
