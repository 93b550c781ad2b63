/*
 * Checks the Platform service: the facts it reports about the device and application, the values
 * it refuses, and the way an address travels to the opener. A setter returns false and logs one
 * error line for a bad value and leaves the earlier value in place, so the tests read the log as
 * well as the state. An address is checked first and handed to the opener only if it passes; until
 * a test installs its own, the opener just records what it gets.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "support/headless.h"

namespace kerbside {
namespace {

class PlatformTest : public testing::HeadlessTest {
  protected:
    Platform& platform = runtime.service<Platform>();
    // Error lines, which is how every refusal shows.
    std::vector<std::string> errors() {
        std::vector<std::string> lines;
        for (const LogEntry& entry : runtime.log().captured())
            if (entry.level == LogLevel::Error) lines.push_back(entry.text);
        return lines;
    }
};

TEST_F(PlatformTest, StartsAsTheBuildItRunsIn) {
    // Both sides are worked out on the running machine, so the test holds on whichever desktop or
    // phone builds it.
    EXPECT_EQ(platform.platform(), buildPlatform());
    EXPECT_EQ(platform.systemMemoryMB(), deviceMemoryMB(runtime.log()));
    EXPECT_EQ(platform.applicationIdentifier(), "com.kerbside.drivinglessons");
    EXPECT_FALSE(platform.applicationVersion().empty());
    EXPECT_EQ(platform.sleepTimeout(), Platform::kSystemSetting);
}

TEST_F(PlatformTest, PretendedFactsHoldAndBadOnesAreRefused) {
    EXPECT_TRUE(platform.pretendMemoryMB(3000));
    platform.pretendPlatform(RuntimePlatform::Android);
    EXPECT_TRUE(platform.setApplicationIdentifier("com.example.driving_test-2"));
    EXPECT_TRUE(platform.setApplicationVersion("1.4.2 (beta)"));
    EXPECT_TRUE(errors().empty());

    EXPECT_FALSE(platform.pretendMemoryMB(-1));
    // Each refused identifier breaks the form in another way: empty, slashes, a space, a line feed
    // and a semicolon.
    for (const char* identifier :
         {"", "com.example/../../etc", "com example", "com.example\n", "com.ex;ample"})
        EXPECT_FALSE(platform.setApplicationIdentifier(identifier)) << identifier;
    EXPECT_FALSE(platform.setApplicationVersion(""));
    EXPECT_FALSE(platform.setApplicationVersion("1.0\r\n"));

    EXPECT_EQ(platform.systemMemoryMB(), 3000);
    EXPECT_EQ(platform.platform(), RuntimePlatform::Android);
    EXPECT_EQ(platform.applicationIdentifier(), "com.example.driving_test-2");
    EXPECT_EQ(platform.applicationVersion(), "1.4.2 (beta)");
    // One memory size, five identifiers and two versions make eight refusals, each with exactly
    // one error line.
    EXPECT_EQ(errors().size(), 8u);
    EXPECT_TRUE(logged("device memory of -1 MB refused"));
    // The line feed is written as \x0A, so a refused value can't break its log entry into two
    // lines.
    EXPECT_TRUE(logged("application identifier \"com.example\\x0A\" refused"));

    // 0 is the size a device that does not report one gives.
    EXPECT_TRUE(platform.pretendMemoryMB(0));
    EXPECT_EQ(platform.systemMemoryMB(), 0);
}

TEST_F(PlatformTest, SleepTimeoutTakesSecondsOrTheTwoSpecialValues) {
    // Zero and the largest int are both ordinary numbers of seconds; only negative values need
    // telling apart.
    for (int timeout :
         {Platform::kNeverSleep, 0, 30, std::numeric_limits<int>::max(), Platform::kSystemSetting}) {
        EXPECT_TRUE(platform.setSleepTimeout(timeout));
        EXPECT_EQ(platform.sleepTimeout(), timeout);
    }
    // The loop ended on kSystemSetting, so this sets another value that the refused ones below
    // must leave untouched.
    platform.setSleepTimeout(Platform::kNeverSleep);
    for (int timeout : {-3, std::numeric_limits<int>::min()}) EXPECT_FALSE(platform.setSleepTimeout(timeout));
    EXPECT_EQ(platform.sleepTimeout(), Platform::kNeverSleep);
    EXPECT_TRUE(logged("sleep time-out -3 refused"));
}

TEST_F(PlatformTest, QuitAsksTheRuntimeToQuit) {
    EXPECT_FALSE(runtime.quitRequested());
    platform.quit();
    EXPECT_TRUE(runtime.quitRequested());
}

TEST_F(PlatformTest, WebMailAndStoreAddressesReachTheOpener) {
    const std::vector<std::string> addresses = {
        "https://play.google.com/store/apps/details?id=com.kerbside.drivinglessons",
        "http://example.com/a b;$(rm -rf ~)",  // harmless: no shell ever sees it
        "HTTPS://EXAMPLE.COM",
        "mailto:learner@example.com",
        "market://details?id=com.kerbside.drivinglessons",
        "itms-apps://itunes.apple.com/app/id123456",
    };
    for (const std::string& address : addresses) EXPECT_TRUE(platform.openURL(address)) << address;
    // Addresses are kept exactly as given and in order: the upper-case scheme is accepted without
    // being rewritten, and the space stays unescaped.
    EXPECT_EQ(platform.openedURLs(), addresses);
    EXPECT_TRUE(errors().empty());
}

TEST_F(PlatformTest, OtherAddressesAreRefusedWithTheReason) {
    struct Case {
        // A std::string, not a pointer, so that a case can hold a NUL. The length 21 covers the 20
        // characters up to the slash and the NUL after them.
        std::string address;
        const char* reason;
    };
    const Case cases[] = {
        {"", "it is empty"},
        {"https://example.com/\nrm -rf ~", "control character"},
        {std::string("https://example.com/\0x", 21), "control character"},
        {"https://example.com/\x7f", "control character"},
        {"--help", "starts with '-'"},
        {"-https://example.com", "starts with '-'"},
        {"example.com", "has no scheme"},
        {"/etc/passwd", "has no scheme"},
        {"file:///etc/passwd", "scheme \"file\" is not one of"},
        {"javascript:alert(1)", "scheme \"javascript\" is not one of"},
        {"httpsx://example.com", "scheme \"httpsx\" is not one of"},
        {":https", "scheme \"\" is not one of"},
    };
    for (const Case& c : cases) {
        // Without this the error lines of earlier cases would add up and the count of one would
        // fail from the second case on.
        runtime.log().clearCapture();
        EXPECT_FALSE(platform.openURL(c.address)) << c.address;
        const std::vector<std::string> lines = errors();
        ASSERT_EQ(lines.size(), 1u) << c.address;
        EXPECT_NE(lines[0].find("openURL refused"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
    }
    EXPECT_TRUE(platform.openedURLs().empty());
    // Control characters reach the log escaped, never raw.
    EXPECT_FALSE(platform.openURL("https://a\nb"));
    EXPECT_TRUE(logged("\"https://a\\x0Ab\""));
}

TEST_F(PlatformTest, AnInstalledOpenerReplacesTheRecordingOne) {
    std::vector<std::string> handed;
    bool succeed = true;
    EXPECT_TRUE(platform.setUrlOpener([&](const std::string& address) {
        handed.push_back(address);
        return succeed;
    }));
    EXPECT_TRUE(platform.openURL("https://example.com/one"));
    // openURL passes on the opener's own result: the second address is handed over, yet the call
    // returns false.
    succeed = false;
    EXPECT_FALSE(platform.openURL("https://example.com/two"));
    // Refused before the opener is asked, so this address is missing from the list below.
    EXPECT_FALSE(platform.openURL("file:///etc/passwd"));

    // An empty opener leaves the installed one in place, as the third address shows by arriving.
    EXPECT_FALSE(platform.setUrlOpener(nullptr));
    EXPECT_TRUE(logged("setUrlOpener refused an empty opener"));
    succeed = true;
    EXPECT_TRUE(platform.openURL("https://example.com/three"));

    EXPECT_EQ(handed, (std::vector<std::string>{"https://example.com/one", "https://example.com/two",
                                                "https://example.com/three"}));
    EXPECT_TRUE(platform.openedURLs().empty());
}

}  // namespace
}  // namespace kerbside
