#pragma once
// The device's local date and time, as the daily reward reads it. A runtime service:
// runtime.service<LocalClock>(). Tests pretend a moment so that "a day later" is a
// value rather than a wait.

#include <optional>

#include "frontend/play_date.h"

namespace kerbside {

class Runtime;

class LocalClock {
  public:
    explicit LocalClock(Runtime& runtime) : runtime_(runtime) {}

    // The pretended moment, or the device's local time now.
    LocalDateTime now() const;
    // An impossible date or time is refused with an error; the clock stays as it was.
    bool pretend(const LocalDateTime& moment);
    void useDeviceTime() { pretended_.reset(); }

  private:
    Runtime& runtime_;
    std::optional<LocalDateTime> pretended_;
};

}  // namespace kerbside
