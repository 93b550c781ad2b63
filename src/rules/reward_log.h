#pragma once
// The log lines of the rewarded videos, in the one form every reward callback writes.

#include <string>
#include <string_view>

namespace kerbside {

inline const char* logBool(bool value) {
    return value ? "True" : "False";
}

// "======== Reward Ads success: True  |GiveDoubleCashReward False============="
inline std::string rewardLine(bool success, std::string_view reward, bool gotReward) {
    return "======== Reward Ads success: " + std::string(logBool(success)) + "  |" + std::string(reward) +
           " " + logBool(gotReward) + "=============";
}

}  // namespace kerbside
