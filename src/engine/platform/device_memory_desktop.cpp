/*
 * Reads the kernel's memory figures on Linux and lets memTotalMB pick out the total; other systems
 * get a warning and 0.
 */
#include "engine/platform/device_memory.h"

#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/log.h"

namespace kerbside {

namespace {

constexpr std::string_view kMeminfoPath = "/proc/meminfo";

}  // namespace

int deviceMemoryMB(Log& log) {
#if defined(__linux__)
    std::ifstream in{std::string(kMeminfoPath)};
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const int megabytes = memTotalMB(text);
    // A file that cannot be opened leaves the text empty, so that case arrives here as 0 too.
    if (megabytes == 0)
        log.warning(std::string("device memory unknown: no readable \"MemTotal:\" line in ") +
                    std::string(kMeminfoPath) + "; it reads as 0 MB");
    return megabytes;
#else
    log.warning("device memory unknown on this system; it reads as 0 MB");
    return 0;
#endif
}

}  // namespace kerbside
