/*
 * Converts what a platform says about its memory into whole megabytes that fit an int: memTotalMB
 * parses meminfo text, browserMemoryMB scales a number of gigabytes. Both depend on their argument
 * alone; obtaining the text or the number is left to the caller.
 */
#include "engine/platform/device_memory.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace kerbside {

namespace {

constexpr std::string_view kMemTotal = "MemTotal:";

// The result is a view into `text`, without the newline, and is valid only as long as that text.
std::string_view lineStartingWith(std::string_view text, std::string_view prefix) {
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (line.starts_with(prefix)) return line;
        start = end + 1;
    }
    return {};
}

}  // namespace

int memTotalMB(std::string_view meminfo) {
    std::string_view line = lineStartingWith(meminfo, kMemTotal);
    if (line.empty()) return 0;
    line.remove_prefix(kMemTotal.size());
    // from_chars skips no leading blanks, so the padding has to go first.
    const std::size_t digits = line.find_first_not_of(' ');
    if (digits == std::string_view::npos) return 0;
    line.remove_prefix(digits);

    std::uint64_t kilobytes = 0;
    const auto [rest, ec] = std::from_chars(line.data(), line.data() + line.size(), kilobytes);
    if (ec == std::errc::result_out_of_range) return std::numeric_limits<int>::max();
    // The unit must follow exactly: "2097151 kB" gives 2047, as the division rounds down, while
    // "2097151 MB" gives 0.
    if (ec != std::errc{} ||
        std::string_view(rest, static_cast<std::size_t>(line.data() + line.size() - rest)) != " kB")
        return 0;
    const std::uint64_t megabytes = kilobytes / 1024;
    return megabytes > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
               ? std::numeric_limits<int>::max()
               : static_cast<int>(megabytes);
}

int browserMemoryMB(double gigabytes) {
    if (!std::isfinite(gigabytes) || gigabytes <= 0) gigabytes = kUnreportedBrowserMemoryGB;
    const double megabytes = std::round(gigabytes * 1024);
    // Capped before the cast, since converting a double beyond int's range is undefined.
    return megabytes >= static_cast<double>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                             : static_cast<int>(megabytes);
}

}  // namespace kerbside
