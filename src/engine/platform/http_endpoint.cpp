#include "engine/platform/http_endpoint.h"

#include <cctype>

namespace kerbside {

namespace {

bool hostChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
}

bool ipv6Char(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
}

}  // namespace

std::optional<HttpEndpoint> parseHttpEndpoint(std::string_view address, std::string& problem) {
    for (char c : address) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) {
            problem = "it holds a space or a control character";
            return std::nullopt;
        }
    }
    std::string_view scheme;
    for (std::string_view known : {std::string_view("http://"), std::string_view("https://")}) {
        if (address.starts_with(known)) scheme = known;
    }
    if (scheme.empty()) {
        problem = "it does not start with http:// or https://";
        return std::nullopt;
    }
    std::string_view rest = address.substr(scheme.size());
    const std::size_t slash = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, slash);
    std::string path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    if (path.front() != '/') path.insert(path.begin(), '/');
    if (path.find('#') != std::string::npos) path.erase(path.find('#'));
    if (authority.find('@') != std::string_view::npos) {
        problem = "it carries a user name or password";
        return std::nullopt;
    }

    std::string_view host = authority;
    std::string_view port;
    if (host.starts_with('[')) {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos || close == 1) {
            problem = "its IPv6 host has no closing ']'";
            return std::nullopt;
        }
        for (char c : host.substr(1, close - 1)) {
            if (!ipv6Char(c)) {
                problem = "its IPv6 host holds '" + std::string(1, c) + "'";
                return std::nullopt;
            }
        }
        std::string_view after = host.substr(close + 1);
        host = host.substr(0, close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                problem = "something follows its IPv6 host";
                return std::nullopt;
            }
            port = after.substr(1);
            if (port.empty()) {
                problem = "its port is empty";
                return std::nullopt;
            }
        }
    } else {
        if (const std::size_t colon = host.rfind(':'); colon != std::string_view::npos) {
            port = host.substr(colon + 1);
            host = host.substr(0, colon);
            if (port.empty()) {
                problem = "its port is empty";
                return std::nullopt;
            }
        }
        if (host.empty()) {
            problem = "it has no host";
            return std::nullopt;
        }
        for (char c : host) {
            if (!hostChar(c)) {
                problem = "its host holds '" + std::string(1, c) + "'";
                return std::nullopt;
            }
        }
    }
    if (!port.empty()) {
        if (port.size() > 5) {
            problem = "its port is not a number from 1 to 65535";
            return std::nullopt;
        }
        int number = 0;
        for (char c : port) {
            if (!std::isdigit(static_cast<unsigned char>(c))) {
                problem = "its port is not a number from 1 to 65535";
                return std::nullopt;
            }
            number = number * 10 + (c - '0');
        }
        if (number < 1 || number > 65535) {
            problem = "its port is not a number from 1 to 65535";
            return std::nullopt;
        }
    }
    HttpEndpoint endpoint;
    endpoint.host = std::string(host);
    endpoint.secure = scheme == "https://";
    endpoint.origin = std::string(scheme) + std::string(host) + (port.empty() ? "" : ":" + std::string(port));
    endpoint.path = std::move(path);
    return endpoint;
}

bool HttpEndpoint::local() const {
    std::string lower = host;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "127.0.0.1" || lower == "[::1]" || lower == "localhost";
}

}  // namespace kerbside
