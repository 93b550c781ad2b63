/*
 * Folds the page's events into three flags, one for each reason the focus can be missing, and
 * gives a result only when an event changes their combined answer.
 */
#include "engine/platform/page_focus.h"

namespace kerbside {

std::optional<bool> PageFocus::feed(int event) {
    const bool before = focused();
    switch (static_cast<Event>(event)) {
        case Event::Hidden:
            hidden_ = true;
            break;
        case Event::Shown:
            hidden_ = false;
            break;
        case Event::PageHidden:
            gone_ = true;
            break;
        case Event::PageShown:
            gone_ = false;
            break;
        case Event::Blurred:
            blurred_ = true;
            break;
        case Event::Focused:
        case Event::Pressed:
            blurred_ = false;
            break;
        default:
            return std::nullopt;
    }
    // After Hidden, a Blurred returns nothing, and so does the next Shown, because blurred_ holds
    // until Focused or Pressed.
    if (focused() == before) return std::nullopt;
    return focused();
}

}  // namespace kerbside
