#pragma once
// HttpEndpoint: a web address as the analytics client posts to it, read by WebAddress
// (web_address.h): any path and query, a fragment dropped.

#include <optional>
#include <string>
#include <string_view>

namespace kerbside {

// A web address split the way the HTTP client takes it.
struct HttpEndpoint {
    std::string origin;   // "http://host[:port]" or "https://host[:port]", lower case
    std::string path;     // "/..." (with any query), "/" when the address has none
    std::string host;     // lower case, brackets included for IPv6
    bool secure = false;  // https

    // 127.0.0.1, [::1] or localhost: traffic that never leaves the machine.
    bool local() const;
};

// The address, or nothing with `problem` saying what is wrong: anything WebAddress
// refuses, and an address carrying a user name or password.
std::optional<HttpEndpoint> parseHttpEndpoint(std::string_view address, std::string& problem);

}  // namespace kerbside
