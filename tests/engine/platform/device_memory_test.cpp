#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string_view>

#include "engine/core/log.h"
#include "engine/platform/device_memory.h"
#include "state/saved_keys.h"

namespace kerbside {
namespace {

TEST(MemTotalTest, ReadsTheMemTotalLineInMegabytes) {
    struct Case {
        std::string_view meminfo;
        int megabytes;
    };
    const Case cases[] = {
        {"MemTotal:       16314368 kB\nMemFree:         1234567 kB\n", 15932},
        {"MemFree:         1234567 kB\nMemTotal:        4096000 kB\n", 4000},
        {"MemTotal:        4096000 kB", 4000},  // no final newline
        {"MemTotal:           1023 kB\n", 0},   // under a megabyte
        {"MemTotal:        99999999999999999999999 kB\n", std::numeric_limits<int>::max()},
        {"MemTotal:        9000000000000 kB\n", std::numeric_limits<int>::max()},
        {"", 0},
        {"MemFree:         1234567 kB\n", 0},
        {"MemTotal:\n", 0},
        {"MemTotal:        lots kB\n", 0},
        {"MemTotal:        -4096000 kB\n", 0},
        {"MemTotal:        4096000\n", 0},     // no unit
        {"MemTotal:        4096000 MB\n", 0},  // not the unit the kernel writes
        {" MemTotal:       4096000 kB\n", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(memTotalMB(c.meminfo), c.megabytes) << '"' << c.meminfo << '"';
}

// navigator.deviceMemory as the browsers give it, and the graphics a first run starts on.
TEST(BrowserMemoryTest, TheBrowsersGigabytesAreMegabytesAndNoneIsTheStatedDefault) {
    struct Case {
        double gigabytes;
        int megabytes;
        std::int32_t graphics;
    };
    const int unreported = static_cast<int>(kUnreportedBrowserMemoryGB * 1024);
    const Case cases[] = {
        {0.25, 256, keys::kGraphicsLow},
        {0.5, 512, keys::kGraphicsLow},
        {2, 2048, keys::kGraphicsLow},
        {4, 4096, keys::kGraphicsMedium},
        {8, 8192, keys::kGraphicsHigh},
        {32, 32768, keys::kGraphicsHigh},
        {1e12, std::numeric_limits<int>::max(), keys::kGraphicsHigh},
        {std::numeric_limits<double>::infinity(), unreported, keys::kGraphicsMedium},
        {0, unreported, keys::kGraphicsMedium},  // no navigator.deviceMemory
        {-2, unreported, keys::kGraphicsMedium},
        {std::numeric_limits<double>::quiet_NaN(), unreported, keys::kGraphicsMedium},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(browserMemoryMB(c.gigabytes), c.megabytes) << c.gigabytes << " GB";
        EXPECT_EQ(keys::graphicsForMemory(browserMemoryMB(c.gigabytes)), c.graphics) << c.gigabytes << " GB";
    }
}

#if defined(__linux__)
TEST(DeviceMemoryTest, ThisMachineReportsItsMemory) {
    Log log;
    EXPECT_GT(deviceMemoryMB(log), 0);
    EXPECT_TRUE(log.captured().empty());
}
#endif

}  // namespace
}  // namespace kerbside
