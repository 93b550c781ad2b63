/*
 * Opens an SDL window with a GL context and owns both until destruction. open() looks for a
 * display, starts SDL's video, then tries each GL profile with a fresh window until one gives a
 * context; that success also settles es() and the description. The other methods hand window_ to
 * SDL, so they need an open() that returned true.
 */
#include "app/window/gl_window.h"

#include <SDL.h>
#include "engine/render/gl/gl_api.h"

#include <cstdlib>
#include <vector>

namespace kerbside {

// Tears down in reverse order of creation. Each part is tested on its own, so a half-finished
// open() is cleaned up as well.
GlWindow::~GlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

bool GlWindow::open(const WindowRequest& request, std::string& error) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // An empty SDL_VIDEODRIVER counts as not set.
    const bool chosen = asked && *asked;
#ifndef __EMSCRIPTEN__  // the page's canvas is always there; X11 and Wayland are not
    if (request.visible && !chosen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        error = "no display could be opened (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("no display could be opened: ") + SDL_GetError();
        return false;
    }
    // Set before the later checks can return, so the destructor shuts the subsystems down even
    // when open() fails after this point.
    videoStarted_ = true;
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (request.visible && !chosen && (driver == "offscreen" || driver == "dummy")) {
        error = "no display could be opened (SDL found only its " + driver + " video driver)";
        return false;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (request.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (request.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    // Desktop GL 3.3 core first, then ES 3.0: the renderer speaks their common subset.
    // KERBSIDE_GL=es asks for ES 3.0 only, to check that subset on a desktop.
    struct Attempt {
        int profile, major, minor;
        bool es;
    };
#ifdef __EMSCRIPTEN__
    const bool esOnly = true;  // a page's GL is WebGL 2, which is ES 3.0
#else
    const char* only = std::getenv("KERBSIDE_GL");
    const bool esOnly = only && std::string(only) == "es";
#endif
    std::vector<Attempt> attempts;
    if (!esOnly) attempts.push_back({SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false});
    attempts.push_back({SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true});
    for (const Attempt a : attempts) {
        // Attributes persist between windows, so each attempt starts from SDL's defaults. They
        // must be set before SDL_CreateWindow, which chooses the pixel format by them.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow("Kerbside", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, request.width,
                                   request.height, flags);
        if (!window_) {
            error = std::string("no window could be opened: ") + SDL_GetError();
            return false;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            es_ = a.es;
            break;
        }
        error = std::string("no OpenGL 3.3 or OpenGL ES 3.0 context: ") + SDL_GetError();
        // The window was made for this attempt's attributes, so the next profile needs a new one.
        // After the last attempt the null keeps the destructor from destroying it twice, and error
        // holds that attempt's reason.
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!context_) return false;
    SDL_GL_MakeCurrent(window_, context_);
    // Vsync paces the frames; adaptive first, plain when the driver has no adaptive sync.
    if (request.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!request.vsync) SDL_GL_SetSwapInterval(0);
    const auto text = [](GLenum what) {
        const auto* s = reinterpret_cast<const char*>(glGetString(what));
        return std::string(s ? s : "?");
    };
    // An ES context's version already says "OpenGL ES".
    description_ = (es_ ? "" : "OpenGL ") + text(GL_VERSION) + ", " + text(GL_RENDERER);
    return true;
}

void GlWindow::drawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
    // Neither side drops below one pixel, so a caller can divide by the height.
    if (width < 1) width = 1;
    if (height < 1) height = 1;
}

void GlWindow::swap() {
    SDL_GL_SwapWindow(window_);
}

double GlWindow::frameInterval() const {
    SDL_DisplayMode mode;
    // A rate under 24, including the 0 SDL gives for unknown, falls back to 1/60; 144 Hz gives
    // about 0.0069.
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate >= 24)
        return 1.0 / mode.refresh_rate;
    return 1.0 / 60.0;
}

void GlWindow::setFullscreen(bool on) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool GlWindow::fullscreen() const {
    // SDL's desktop fullscreen mask contains the plain fullscreen bit, so either kind counts.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

}  // namespace kerbside
