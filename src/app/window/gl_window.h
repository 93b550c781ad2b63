#pragma once
// GlWindow: an SDL window with a GL context the renderer can use: desktop GL 3.3 core
// where the system has it, else OpenGL ES 3.0 (the dialect a browser build speaks).
// A hidden window serves the screenshot, under X or SDL's offscreen driver (EGL, no
// X server). open() says why it could not, so the program can fall back to headless.
// KERBSIDE_GL=es in the environment asks for OpenGL ES 3.0 only, to check on a desktop
// that the renderer keeps to what ES (and so WebGL 2) has.

#include <string>

struct SDL_Window;

namespace kerbside {

struct WindowRequest {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool hidden = false;
    bool vsync = true;
    // A window someone can see: SDL's offscreen and dummy drivers, which it falls back to
    // when there is no display, count as no display unless SDL_VIDEODRIVER asked for them.
    bool visible = false;
};

class GlWindow {
  public:
    GlWindow() = default;
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // False with the reason in `error` (no display, no GL 3.3 or ES 3.0).
    bool open(const WindowRequest& request, std::string& error);
    SDL_Window* window() const { return window_; }
    bool es() const { return es_; }
    // "OpenGL 4.5 (Core Profile) Mesa 22.3.6, llvmpipe"
    const std::string& description() const { return description_; }
    // The drawable's size in pixels.
    void drawableSize(int& width, int& height) const;
    void swap();
    // Seconds between the display's refreshes (1/60 when it does not say).
    double frameInterval() const;
    void setFullscreen(bool on);
    bool fullscreen() const;

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool es_ = false;
    bool videoStarted_ = false;
    std::string description_;
};

}  // namespace kerbside
