#pragma once
// Why a configuration was not taken. The short names go to the analytics events and the
// log, so that a dashboard can count each kind.

#include <string_view>

namespace kerbside {

enum class ConfigProblem {
    Unreachable,  // no connection, or the server answered with an error status
    Timeout,      // no complete answer within the time-out
    TooLarge,     // larger than AdsConfigSettings::kMaxBytes
    NotJson,      // not JSON text
    WrongShape,   // JSON, but not a configuration of this game
};

constexpr std::string_view configProblemName(ConfigProblem problem) {
    switch (problem) {
        case ConfigProblem::Unreachable:
            return "unreachable";
        case ConfigProblem::Timeout:
            return "timeout";
        case ConfigProblem::TooLarge:
            return "too-large";
        case ConfigProblem::NotJson:
            return "not-json";
        case ConfigProblem::WrongShape:
            return "wrong-shape";
    }
    return "unknown";
}

}  // namespace kerbside
