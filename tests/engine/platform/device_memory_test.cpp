#include <gtest/gtest.h>

#include <limits>
#include <string_view>

#include "engine/core/log.h"
#include "engine/platform/device_memory.h"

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

#if defined(__linux__)
TEST(DeviceMemoryTest, ThisMachineReportsItsMemory) {
    Log log;
    EXPECT_GT(deviceMemoryMB(log), 0);
    EXPECT_TRUE(log.captured().empty());
}
#endif

}  // namespace
}  // namespace kerbside
