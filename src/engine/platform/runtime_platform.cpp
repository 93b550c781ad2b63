#include "engine/platform/runtime_platform.h"

#include <algorithm>

namespace kerbside {

namespace {

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

}  // namespace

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
