/*
 * Passes advertising log lines on to the engine log, with a per-runtime flag deciding whether
 * plain Log lines get through.
 */
#include "ads/log_utils.h"

#include "engine/core/runtime.h"

namespace kerbside {

namespace {

// Run-wide: one flag per runtime, like the facade itself.
struct AdsLogFlag {
    bool enabled = true;
};

}  // namespace

void LogUtils::Log(Runtime& runtime, std::string_view text) {
    // The flag is read on each call, so a change by setLogger applies from the next line on.
    if (runtime.service<AdsLogFlag>().enabled) runtime.log().log(text);
}

void LogUtils::LogWarning(Runtime& runtime, std::string_view text) {
    runtime.log().warning(text);
}

void LogUtils::LogError(Runtime& runtime, std::string_view text) {
    runtime.log().error(text);
}

void LogUtils::setLogger(Runtime& runtime, bool enabled) {
    runtime.service<AdsLogFlag>().enabled = enabled;
}

bool LogUtils::logger(Runtime& runtime) {
    return runtime.service<AdsLogFlag>().enabled;
}

}  // namespace kerbside
