#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace kerbside {

// The kind of device the game believes it runs on. The game branches on it for the
// game-services calls (Android) and Game Center sign-in (iPhone); --platform and tests
// pretend any of them on a desktop build.
enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

struct RuntimePlatformName {
    RuntimePlatform platform;
    std::string_view name;
};

// Every platform with the name --platform and scenario scripts use for it, in the order
// an error message lists the choices.
inline constexpr std::array<RuntimePlatformName, 5> kRuntimePlatforms{{
    {RuntimePlatform::LinuxPlayer, "Linux"},
    {RuntimePlatform::WindowsPlayer, "Windows"},
    {RuntimePlatform::OSXPlayer, "macOS"},
    {RuntimePlatform::Android, "Android"},
    {RuntimePlatform::IPhonePlayer, "iOS"},
}};

std::string_view runtimePlatformName(RuntimePlatform platform);

// One of the names above, in any letter case; nullopt for anything else.
std::optional<RuntimePlatform> parseRuntimePlatform(std::string_view text);

// The platform a browser's user agent names: Android, iOS for an iPhone, iPad or iPod
// (and for an iPad that asks for desktop sites, which says "Macintosh" but has more than
// one touch point), else the desktop system the browser runs on (Windows, macOS, Linux
// for Linux, ChromeOS and anything unnamed). Letters in any case.
RuntimePlatform platformFromUserAgent(std::string_view userAgent, int maxTouchPoints);

// The platform the game runs on: the build's own on a desktop, the user agent's in a
// browser (runtime_platform_desktop.cpp, runtime_platform_web.cpp).
RuntimePlatform runningPlatform();

// The operating system this program was built for.
constexpr RuntimePlatform buildPlatform() {
#if defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#elif defined(__APPLE__)
    return RuntimePlatform::OSXPlayer;
#elif defined(__ANDROID__)
    return RuntimePlatform::Android;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}

}  // namespace kerbside
