#pragma once
// The daily reward's reference moment ("PlayDate") as text. It is always the local date
// and time in one fixed form, ISO 8601 without a zone, to the second:
// "2026-12-23T03:45:22". A fixed form, not the device's culture, so that changing the
// phone's language or region cannot make a saved date unreadable.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kerbside {

struct LocalDateTime {
    int year = 2000;  // 0 to 9999
    int month = 1;    // 1 to 12
    int day = 1;      // 1 to the month's length
    int hour = 0;     // 0 to 23
    int minute = 0;
    int second = 0;  // 0 to 59
    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

bool isValid(const LocalDateTime& moment);

std::string formatPlayDate(const LocalDateTime& moment);
// Exactly the form above, with a real calendar date; nullopt for anything else.
std::optional<LocalDateTime> parsePlayDate(std::string_view text);

// The whole days from `from` to `to`, truncated toward zero: 47 hours give 1, and a
// `from` later than `to` gives 0 or less. Both moments are the same wall clock, so a
// change of daylight-saving time in between counts as it shows on the clock.
std::int64_t wholeDaysBetween(const LocalDateTime& from, const LocalDateTime& to);

}  // namespace kerbside
