#include "ads/config/config_address.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace kerbside {

namespace {

constexpr std::string_view kConfigPath = "/config";
constexpr std::size_t kMaxAddressLength = 2048;

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool isHostNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

bool isIpv6Char(char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'; }

std::optional<ConfigAddress> refuse(std::string& why, std::string reason) {
    why = std::move(reason);
    return std::nullopt;
}

}  // namespace

std::string printableAddress(std::string_view text) {
    constexpr std::size_t kShown = 256;
    std::string out;
    for (char c : text.substr(0, kShown)) out += (c >= ' ' && c < 0x7f) ? c : '?';
    if (text.size() > kShown) out += "...";
    return out;
}

std::string ConfigAddress::origin() const {
    const bool v6 = host.find(':') != std::string::npos;
    return scheme + "://" + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::optional<ConfigAddress> parseConfigAddress(std::string_view url, std::string& why) {
    if (url.empty()) return refuse(why, "the address is empty");
    if (url.size() > kMaxAddressLength)
        return refuse(why, "the address is longer than " + std::to_string(kMaxAddressLength) + " characters");
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7f)
            return refuse(why, "the address holds a space, a control character or a non-ASCII character");

    ConfigAddress address;
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return refuse(why, "it is not a web address (no \"http://\" or \"https://\")");
    address.scheme = lower(url.substr(0, schemeEnd));
    if (address.scheme != "http" && address.scheme != "https")
        return refuse(why, "the scheme \"" + address.scheme + "\" is not http or https");

    std::string_view rest = url.substr(schemeEnd + 3);
    const auto pathStart = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, pathStart);
    const std::string_view tail = pathStart == std::string_view::npos ? std::string_view() : rest.substr(pathStart);
    if (authority.find('@') != std::string_view::npos)
        return refuse(why, "the address carries a user name or password");
    if (tail != kConfigPath) return refuse(why, "the path is \"" + std::string(tail) + "\", not \"/config\"");

    std::string_view hostPart = authority;
    std::string_view portPart;
    if (!hostPart.empty() && hostPart.front() == '[') {
        const auto close = hostPart.find(']');
        if (close == std::string_view::npos) return refuse(why, "the IPv6 host has no closing ']'");
        address.host = std::string(hostPart.substr(1, close - 1));
        const std::string_view after = hostPart.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return refuse(why, "unexpected text after the IPv6 host");
            portPart = after.substr(1);
            if (portPart.empty()) return refuse(why, "the port is empty");
        }
        if (address.host.empty() || !std::all_of(address.host.begin(), address.host.end(), isIpv6Char))
            return refuse(why, "the IPv6 host \"" + address.host + "\" is not an IPv6 address");
    } else {
        const auto colon = hostPart.find(':');
        if (colon != std::string_view::npos) {
            portPart = hostPart.substr(colon + 1);
            hostPart = hostPart.substr(0, colon);
            if (portPart.empty()) return refuse(why, "the port is empty");
        }
        address.host = lower(hostPart);
        if (address.host.empty()) return refuse(why, "the host is empty");
        if (!std::all_of(address.host.begin(), address.host.end(), isHostNameChar))
            return refuse(why, "the host \"" + address.host + "\" holds characters a host name cannot");
    }

    if (portPart.empty()) {
        address.port = address.scheme == "https" ? 443 : 80;
    } else {
        unsigned value = 0;
        const auto [end, error] = std::from_chars(portPart.data(), portPart.data() + portPart.size(), value);
        if (error != std::errc() || end != portPart.data() + portPart.size() || value < 1 || value > 65535)
            return refuse(why, "the port \"" + std::string(portPart) + "\" is not a number from 1 to 65535");
        address.port = static_cast<std::uint16_t>(value);
    }
    address.path = std::string(kConfigPath);
    return address;
}

}  // namespace kerbside
