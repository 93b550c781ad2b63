#pragma once
// The page a browser shows the game in (web_page_web.cpp, web_page.web.js): the canvas
// filling it and following its resizes and turns, no page gesture under a finger, the
// browser's own keys kept from it, sound, fullscreen and landscape on the first press,
// and the page's visibility as the window's focus, pushed to SDL's queue as
// SDL_WINDOWEVENT_FOCUS_LOST and _GAINED so that the window loop pauses on it as a
// desktop's does. On a desktop build each call does nothing (web_page_desktop.cpp).

#include <optional>

#include "engine/ui/ui_screen.h"

namespace kerbside {

class Runtime;

// Before the window opens: the page's styles, which size the canvas (SDL reads whether
// the page sizes it when the window is made).
void styleWebPage();
// Once the window is open: the page's events, to the runtime's run.
void listenToWebPage(Runtime& runtime);
// Before the runtime goes.
void closeWebPage(Runtime& runtime);
// The insets no notch or rounded corner covers (the page's safe area), in the drawable's
// pixels; nothing on a desktop, where --safe-area stands in for them.
std::optional<ScreenInsets> webPageSafeArea();

}  // namespace kerbside
