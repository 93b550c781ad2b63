/*
 * Gives desktop builds empty page calls, so callers need no platform test.
 */
#include "app/window/web_page.h"

namespace kerbside {

void styleWebPage() {}

void listenToWebPage(Runtime&) {}

void closeWebPage(Runtime&) {}

std::optional<ScreenInsets> webPageSafeArea() {
    return std::nullopt;
}

}  // namespace kerbside
