#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "engine/platform/runtime_platform.h"

namespace kerbside {
namespace {

TEST(RuntimePlatformTest, EveryNameParsesBackToItsPlatform) {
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

#if defined(__linux__) && !defined(__ANDROID__)
TEST(RuntimePlatformTest, ALinuxBuildRunsAsLinux) {
    EXPECT_EQ(buildPlatform(), RuntimePlatform::LinuxPlayer);
}
#endif

}  // namespace
}  // namespace kerbside
