/*
 * Answers with the pretended moment while one is set, and otherwise with the system time converted
 * to local calendar fields.
 */
#include "frontend/local_clock.h"

#include <ctime>

#include "engine/core/runtime.h"

namespace kerbside {

LocalDateTime LocalClock::now() const {
    if (pretended_) return *pretended_;
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    // std::tm counts years from 1900 and months from 0, so 126 and 11 become 2026 and 12.
    LocalDateTime m{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour,        local.tm_min,     local.tm_sec};
    // A leap second shows as the second before it.
    if (m.second > 59) m.second = 59;
    return m;
}

bool LocalClock::pretend(const LocalDateTime& moment) {
    if (!isValid(moment)) {
        runtime_.log().error("LocalClock: " + formatPlayDate(moment) +
                             " is not a real date and time; not pretended");
        return false;
    }
    pretended_ = moment;
    return true;
}

}  // namespace kerbside
