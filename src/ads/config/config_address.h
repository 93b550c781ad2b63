#pragma once
// Where the advertising configuration is fetched from: a web address (http or https)
// whose path is exactly "/config". Anything else is refused before a connection is made,
// so that a damaged setting or command line cannot point the game at another resource.
// Addresses carrying a user name or password are refused too: a secret has no place in
// a setting that is logged. The address itself is read by the engine's WebAddress.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/web_address.h"

namespace kerbside {

struct ConfigAddress {
    std::string scheme;  // "http" or "https", lower case
    std::string host;    // a name, an IPv4 address, or an IPv6 address without brackets
    std::uint16_t port = 0;
    std::string path;  // always "/config"

    // "scheme://host:port" as the HTTP client takes it.
    std::string origin() const;
    std::string text() const { return origin() + path; }
};

// The address, or nullopt with `why` saying what is wrong with it.
std::optional<ConfigAddress> parseConfigAddress(std::string_view url, std::string& why);

}  // namespace kerbside
