/*
 * Reads a web address into a ConfigAddress for the "/config" resource alone and builds the origin
 * text back from its parts.
 */
#include "ads/config/config_address.h"

namespace kerbside {

namespace {

constexpr std::string_view kConfigPath = "/config";

}  // namespace

std::string ConfigAddress::origin() const {
    // Of the three host forms only IPv6 holds a colon; brackets keep its colons apart from the
    // port's: "::1" and 8080 give "[::1]:8080".
    const bool v6 = host.find(':') != std::string::npos;
    return scheme + "://" + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::optional<ConfigAddress> parseConfigAddress(std::string_view url, std::string& why) {
    const std::optional<WebAddress> web = parseWebAddress(url, why);
    if (!web) return std::nullopt;
    if (web->hasUserInfo) {
        why = "the address carries a user name or password";
        return std::nullopt;
    }
    // Exactly the one resource: no other path, no query, no fragment.
    if (web->target != kConfigPath) {
        why = "the path is \"" + web->target + "\", not \"/config\"";
        return std::nullopt;
    }
    return ConfigAddress{web->scheme, web->host, web->port, std::string(kConfigPath)};
}

}  // namespace kerbside
