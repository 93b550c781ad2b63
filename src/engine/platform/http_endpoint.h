#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kerbside {

// A web address split the way the HTTP client takes it.
struct HttpEndpoint {
    std::string origin;   // "http://host:port" or "https://host:port"
    std::string path;     // "/..." (with any query), "/" when the address has none
    std::string host;     // as written, brackets included for IPv6
    bool secure = false;  // https

    // 127.0.0.1, [::1] or localhost: traffic that never leaves the machine.
    bool local() const;
};

// "http[s]://host[:port][/path]" with a host of letters, digits, '.' and '-' (or an IPv6
// address in brackets) and a port from 1 to 65535. Anything else, or any space or control
// character, leaves `problem` saying what is wrong and returns nothing.
std::optional<HttpEndpoint> parseHttpEndpoint(std::string_view address, std::string& problem);

}  // namespace kerbside
