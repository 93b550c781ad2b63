#pragma once
// Text pieces the adapters' log lines share.

#include <sstream>
#include <string>

#include "ads/network/network_plans.h"

namespace kerbside {

// An amount as a network reports it: "1", "2.5".
inline std::string amountText(double amount) {
    std::ostringstream out;
    out << amount;
    return out.str();
}

// "<prefix> Failed event received with full message: <message>" when the network's
// error can be read, else "... with message: <the event's text>".
inline std::string loadFailedLine(const std::string& prefix, const LoadError& error) {
    if (error.message) return prefix + " Failed event received with full message: " + *error.message;
    return prefix + " Failed event received with message: " + error.eventText;
}

}  // namespace kerbside
