/*
 * Checks the three ways to a RuntimePlatform: from a name, from a browser's user agent with its
 * count of touch points, and from the build itself. Names must match in full, though in any letter
 * case, while a user agent is searched for telling words and always yields some platform.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "engine/platform/runtime_platform.h"

namespace kerbside {
namespace {

TEST(RuntimePlatformTest, EveryNameParsesBackToItsPlatform) {
    // Walks the table itself, so a platform added there is covered without a change here. Two
    // entries with the same name would fail, since a name parses to one platform.
    for (const RuntimePlatformName& entry : kRuntimePlatforms) {
        EXPECT_EQ(runtimePlatformName(entry.platform), entry.name);
        EXPECT_EQ(parseRuntimePlatform(entry.name), entry.platform) << entry.name;
    }
}

TEST(RuntimePlatformTest, ParsesInAnyLetterCaseAndNothingElse) {
    struct Case {
        std::string_view text;
        std::optional<RuntimePlatform> platform;
    };
    // A beginning of a name, a trailing space and a longer word all fail, so the whole text is
    // compared. The last case gives the length 4 to keep the NUL after "iOS", which a plain
    // literal would lose.
    const Case cases[] = {
        {"android", RuntimePlatform::Android},
        {"IOS", RuntimePlatform::IPhonePlayer},
        {"MacOS", RuntimePlatform::OSXPlayer},
        {"LINUX", RuntimePlatform::LinuxPlayer},
        {"wInDoWs", RuntimePlatform::WindowsPlayer},
        {"", std::nullopt},
        {"Andro", std::nullopt},
        {"Android ", std::nullopt},
        {"AndroidX", std::nullopt},
        {"iPhone", std::nullopt},
        {std::string_view("iOS\0", 4), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseRuntimePlatform(c.text), c.platform) << '"' << c.text << '"';
}

// What the browsers of phones, tablets and desktops send, and what the game takes them for.
TEST(RuntimePlatformTest, ABrowsersUserAgentNamesThePhoneOrTheDesktopItRunsOn) {
    struct Case {
        const char* what;
        std::string_view agent;
        // Needed because an iPad asking for desktop pages sends the same text as a Mac. Five
        // points make it IPhonePlayer, while 0 or 1 leave it OSXPlayer.
        int touchPoints;
        RuntimePlatform platform;
    };
    // Several agents name more than one system, so the order of the search matters: Android's also
    // says Linux, and the iPhone's says "like Mac OS X". Touch points don't sway the others:
    // Windows with 10 stays WindowsPlayer. ChromeOS and an empty agent end as LinuxPlayer.
    const Case cases[] = {
        {"Chrome on Android",
         "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) "
         "Chrome/126.0.0.0 Mobile Safari/537.36",
         5, RuntimePlatform::Android},
        {"Firefox on Android", "Mozilla/5.0 (Android 14; Mobile; rv:127.0) Gecko/127.0 Firefox/127.0", 5,
         RuntimePlatform::Android},
        {"Safari on iPhone",
         "Mozilla/5.0 (iPhone; CPU iPhone OS 17_5 like Mac OS X) AppleWebKit/605.1.15 "
         "(KHTML, like Gecko) Version/17.5 Mobile/15E148 Safari/604.1",
         5, RuntimePlatform::IPhonePlayer},
        {"Chrome on iPad",
         "Mozilla/5.0 (iPad; CPU OS 17_5 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like "
         "Gecko) CriOS/126.0 Mobile/15E148 Safari/604.1",
         5, RuntimePlatform::IPhonePlayer},
        {"Safari on iPad asking for desktop pages",
         "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) "
         "AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.5 Safari/605.1.15",
         5, RuntimePlatform::IPhonePlayer},
        {"Safari on a Mac",
         "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, "
         "like Gecko) Version/17.5 Safari/605.1.15",
         0, RuntimePlatform::OSXPlayer},
        {"a Mac whose trackpad says one touch point", "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7)", 1,
         RuntimePlatform::OSXPlayer},
        {"Edge on Windows",
         "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
         "Chrome/126.0.0.0 Safari/537.36 Edg/126.0.0.0",
         10, RuntimePlatform::WindowsPlayer},
        {"Firefox on Linux", "Mozilla/5.0 (X11; Linux x86_64; rv:127.0) Gecko/20100101 Firefox/127.0", 0,
         RuntimePlatform::LinuxPlayer},
        {"ChromeOS",
         "Mozilla/5.0 (X11; CrOS x86_64 14541.0.0) AppleWebKit/537.36 (KHTML, like Gecko) "
         "Chrome/126.0.0.0 Safari/537.36",
         10, RuntimePlatform::LinuxPlayer},
        {"letters in another case", "mozilla/5.0 (LINUX; ANDROID 9)", 0, RuntimePlatform::Android},
        {"nothing said", "", 0, RuntimePlatform::LinuxPlayer},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platformFromUserAgent(c.agent, c.touchPoints), c.platform) << c.what;
}

#if defined(__linux__) && !defined(__ANDROID__)
// Android's compilers define __linux__ too, so the guard has to exclude __ANDROID__ or this would
// also be built there and expect the wrong platform.
TEST(RuntimePlatformTest, ALinuxBuildRunsAsLinux) {
    EXPECT_EQ(buildPlatform(), RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(runningPlatform(), RuntimePlatform::LinuxPlayer);
}
#endif

}  // namespace
}  // namespace kerbside
