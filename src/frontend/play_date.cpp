/*
 * Converts the daily reward's moment between fields and fixed text, and counts days between two
 * moments. Parsing checks the layout, then the digits, then the calendar through isValid, so a
 * returned value is a real date. Formatting and day counting do no such check and rely on the
 * caller for valid fields.
 */
#include "frontend/play_date.h"

#include <charconv>
#include <chrono>
#include <cstdio>

namespace kerbside {
namespace {

std::chrono::sys_days calendarDay(const LocalDateTime& m) {
    using namespace std::chrono;
    return sys_days{year{m.year} / month{static_cast<unsigned>(m.month)} / day{static_cast<unsigned>(m.day)}};
}

// The clock fields count as if in UTC: 2000-01-02T01:00:00 is day 10958, so 10958 * 86400 + 3600 =
// 946774800.
std::int64_t secondsSinceEpoch(const LocalDateTime& m) {
    const std::int64_t days = calendarDay(m).time_since_epoch().count();
    return days * 86400 + m.hour * 3600 + m.minute * 60 + m.second;
}

// `digits` decimal digits at `text[at]`, nothing else.
std::optional<int> number(std::string_view text, std::size_t at, std::size_t digits) {
    // The caller must ensure that at + digits lies within the text; parsePlayDate does so by
    // checking the length first.
    int value = 0;
    const char* first = text.data() + at;
    const char* last = first + digits;
    for (const char* c = first; c != last; ++c)
        if (*c < '0' || *c > '9') return std::nullopt;
    // The result needs no check after the loop, which also keeps out what from_chars would take,
    // such as "-123" or the 1 of "1x".
    std::from_chars(first, last, value);
    return value;
}

}  // namespace

bool isValid(const LocalDateTime& m) {
    if (m.year < 0 || m.year > 9999 || m.month < 1 || m.month > 12 || m.day < 1 || m.day > 31) return false;
    if (m.hour < 0 || m.hour > 23 || m.minute < 0 || m.minute > 59 || m.second < 0 || m.second > 59)
        return false;
    using namespace std::chrono;
    // Catches days the ranges let through, such as 2023-02-29.
    return year_month_day{year{m.year}, month{static_cast<unsigned>(m.month)},
                          day{static_cast<unsigned>(m.day)}}
        .ok();
}

std::string formatPlayDate(const LocalDateTime& m) {
    // Even six 11-character ints, five separators and the terminator need only 72 bytes.
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", m.year, m.month, m.day, m.hour,
                  m.minute, m.second);
    return text;
}

std::optional<LocalDateTime> parsePlayDate(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SS
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    const auto year = number(text, 0, 4), month = number(text, 5, 2), day = number(text, 8, 2);
    const auto hour = number(text, 11, 2), minute = number(text, 14, 2), second = number(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    const LocalDateTime m{*year, *month, *day, *hour, *minute, *second};
    if (!isValid(m)) return std::nullopt;
    return m;
}

std::int64_t wholeDaysBetween(const LocalDateTime& from, const LocalDateTime& to) {
    // Years are bounded to four digits, so the seconds stay far inside 64 bits.
    return (secondsSinceEpoch(to) - secondsSinceEpoch(from)) / 86400;
}

}  // namespace kerbside
