// The scenario commands on the device's local clock, the one the daily reward reads:
// set it to a moment, or move it on by seconds (back, with a negative number). The
// clock then stands at that moment, however many frames run, until the next command.

#include <chrono>

#include "app/scenario_steps.h"
#include "app/step_log.h"
#include "engine/core/runtime.h"
#include "frontend/local_clock.h"

namespace kerbside {

namespace {

// The moment `seconds` later on the same wall clock; nullopt outside the years 0 to 9999.
std::optional<LocalDateTime> later(const LocalDateTime& m, std::int64_t seconds) {
    using namespace std::chrono;
    const sys_days start{year{m.year} / month{static_cast<unsigned>(m.month)} /
                         day{static_cast<unsigned>(m.day)}};
    const sys_seconds then = start + hours{m.hour} + minutes{m.minute} + std::chrono::seconds{m.second} +
                             std::chrono::seconds{seconds};
    const sys_days thenDay = floor<days>(then);
    const year_month_day date{thenDay};
    const hh_mm_ss time{then - thenDay};
    const LocalDateTime out{static_cast<int>(date.year()),
                            static_cast<int>(unsigned(date.month())),
                            static_cast<int>(unsigned(date.day())),
                            static_cast<int>(time.hours().count()),
                            static_cast<int>(time.minutes().count()),
                            static_cast<int>(time.seconds().count())};
    if (!isValid(out)) return std::nullopt;
    return out;
}

StepOutcome reads(const LocalDateTime& moment) {
    return StepOutcome::done("the local clock reads " + formatPlayDate(moment));
}

}  // namespace

StepOutcome runStep(StepContext& ctx, const step::ClockSet& s) {
    LocalClock& clock = ctx.runtime.service<LocalClock>();
    if (!clock.pretend(s.moment)) return StepOutcome::failed(ctx.log.last());
    return reads(clock.now());
}

StepOutcome runStep(StepContext& ctx, const step::ClockAdvance& s) {
    LocalClock& clock = ctx.runtime.service<LocalClock>();
    const LocalDateTime from = clock.now();
    const std::optional<LocalDateTime> to = later(from, s.seconds);
    if (!to || !clock.pretend(*to))
        return StepOutcome::failed(formatPlayDate(from) + " moved by " + std::to_string(s.seconds) +
                                   " s is outside the years 0 to 9999");
    return reads(*to);
}

}  // namespace kerbside
