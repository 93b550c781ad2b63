/*
 * Joins the browser page's script to the game. The page reports events through a C callback,
 * PageFocus turns them into focus gained, lost or nothing, and a gain or loss enters SDL's queue
 * as a window event.
 */
#include "app/window/web_page.h"

#include <SDL.h>

#include "engine/core/runtime.h"
#include "engine/platform/page_focus.h"

extern "C" {
// web_page.web.js
void kerbside_page_style();
void kerbside_page_open(void (*callback)(int, void*), void* userData);
void kerbside_page_close();
int kerbside_page_safe_area(float* insets);
}

namespace kerbside {

namespace {

// The page's focus for the run; the page's callback reaches it until closeWebPage.
struct WebPageFocus {
    PageFocus focus;
};

void pushFocus(bool gained) {
    SDL_Window* window = SDL_GetKeyboardFocus();
    // With no window holding keyboard focus, the one under the pointer is named, and failing that
    // the id is 0.
    if (!window) window = SDL_GetMouseFocus();
    SDL_Event event{};
    event.window.type = SDL_WINDOWEVENT;
    event.window.windowID = window ? SDL_GetWindowID(window) : 0;
    event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&event);
}

void fromPage(int event, void* data) {
    auto& page = *static_cast<WebPageFocus*>(data);
    if (const std::optional<bool> gained = page.focus.feed(event)) pushFocus(*gained);
}

}  // namespace

void styleWebPage() {
    kerbside_page_style();
}

void listenToWebPage(Runtime& runtime) {
    kerbside_page_open(fromPage, &runtime.service<WebPageFocus>());
}

void closeWebPage(Runtime&) {
    kerbside_page_close();
}

std::optional<ScreenInsets> webPageSafeArea() {
    float insets[4] = {};
    // A zero return means no insets, so the array's zeros are not passed on as a measured result.
    if (!kerbside_page_safe_area(insets)) return std::nullopt;
    return ScreenInsets{insets[0], insets[1], insets[2], insets[3]};
}

}  // namespace kerbside
