/*
 * Maps between platforms and text: the name lookups walk the kRuntimePlatforms table, and the user
 * agent goes through an ordered chain of substring searches in which the first match decides.
 * Comparisons fold ASCII letters only, so the result does not depend on the locale.
 */
#include "engine/platform/runtime_platform.h"

#include <algorithm>

namespace kerbside {

namespace {

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // The size test must come first: this form of std::equal reads as many characters from b as a
    // has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

bool containsIgnoringCase(std::string_view text, std::string_view word) {
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [](char x, char y) { return lowerAscii(x) == lowerAscii(y); }) != text.end();
}

}  // namespace

RuntimePlatform platformFromUserAgent(std::string_view userAgent, int maxTouchPoints) {
    // Android's own browsers say "Linux" too, so Android is asked first.
    if (containsIgnoringCase(userAgent, "Android")) return RuntimePlatform::Android;
    // iPhone agents also say "like Mac OS X", so these words are tried before the Mac ones.
    for (const std::string_view device : {"iPhone", "iPad", "iPod"})
        if (containsIgnoringCase(userAgent, device)) return RuntimePlatform::IPhonePlayer;
    // With "Macintosh" in the agent, 5 touch points give IPhonePlayer, while 0 or 1 give
    // OSXPlayer.
    const bool mac =
        containsIgnoringCase(userAgent, "Macintosh") || containsIgnoringCase(userAgent, "Mac OS X");
    // No Mac has a touch screen: a "Mac" with fingers is an iPad asking for desktop pages.
    if (mac) return maxTouchPoints > 1 ? RuntimePlatform::IPhonePlayer : RuntimePlatform::OSXPlayer;
    if (containsIgnoringCase(userAgent, "Windows")) return RuntimePlatform::WindowsPlayer;
    return RuntimePlatform::LinuxPlayer;
}

std::string_view runtimePlatformName(RuntimePlatform platform) {
    for (const RuntimePlatformName& entry : kRuntimePlatforms)
        if (entry.platform == platform) return entry.name;
    return "unknown";
}

std::optional<RuntimePlatform> parseRuntimePlatform(std::string_view text) {
    for (const RuntimePlatformName& entry : kRuntimePlatforms)
        if (equalsIgnoringCase(entry.name, text)) return entry.platform;
    return std::nullopt;
}

}  // namespace kerbside
