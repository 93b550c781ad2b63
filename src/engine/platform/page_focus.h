#pragma once
// A browser page's comings and goings as one window focus, which the game pauses on as
// it does when a desktop window loses the focus. The game has the focus while the page is
// seen (not hidden behind another tab or the phone's home screen: visibilitychange), has
// not been left for another page (pagehide, until pageshow), and the window has not been
// left for something else (blur) since it was last focused or pressed: a touch or a click
// on the game always means the player is there, even where a browser sends no focus
// event on coming back. A page starts focused unless it starts hidden.

#include <optional>

namespace kerbside {

class PageFocus {
  public:
    // In the numbers the page tells them (web_page.web.js).
    enum class Event {
        Hidden = 0,
        Shown = 1,
        PageHidden = 2,
        PageShown = 3,
        Blurred = 4,
        Focused = 5,
        Pressed = 6
    };

    // True when the event gives the game the focus, false when it takes it away, nothing
    // when the focus stays as it was (or the number is no event).
    std::optional<bool> feed(int event);
    bool focused() const { return !hidden_ && !gone_ && !blurred_; }

  private:
    bool hidden_ = false;
    bool gone_ = false;
    bool blurred_ = false;
};

}  // namespace kerbside
