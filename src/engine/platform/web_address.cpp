/*
 * Splits an http or https address into scheme, host, port and target, giving a reason when it
 * refuses one. Parsing runs from left to right: check the characters, cut off the scheme, end the
 * authority at the first '/', '?' or '#', drop user information, then separate host and port.
 * Scheme and host come out in lower case and the port is filled in, and hostForUrl, origin and
 * local rely on that form.
 */
#include "engine/platform/web_address.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace kerbside {

namespace {

constexpr std::size_t kMaxAddressLength = 2048;

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool isHostNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

bool isIpv6Char(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
}

// Lets a failed check set the reason and return in one statement; on success why stays as the
// caller passed it.
std::optional<WebAddress> refuse(std::string& why, std::string reason) {
    why = std::move(reason);
    return std::nullopt;
}

}  // namespace

std::string WebAddress::hostForUrl() const {
    // Parsed hosts are stored without brackets, and only an IPv6 one can hold a colon, so "::1"
    // becomes "[::1]" again here.
    return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

std::string WebAddress::origin() const {
    // The port is written even when it is the default, so for http an address without a port and
    // one with ":80" give the same origin.
    return scheme + "://" + hostForUrl() + ":" + std::to_string(port);
}

bool WebAddress::local() const {
    return host == "127.0.0.1" || host == "::1" || host == "localhost";
}

std::string printableAddress(std::string_view text) {
    constexpr std::size_t kShown = 256;
    std::string masked(text);
    // A user name and password before the host are never written out.
    if (const auto start = masked.find("://"); start != std::string::npos) {
        // The search for '@' runs backwards from the end of the authority, so one in the path or
        // query is not taken for user information. When "user:pw@host/x" follows the scheme, the
        // seven characters before '@' become "***".
        const auto authorityEnd = masked.find_first_of("/?#", start + 3);
        const auto at =
            masked.rfind('@', authorityEnd == std::string::npos ? std::string::npos : authorityEnd);
        if (at != std::string::npos && at > start) masked.replace(start + 3, at - start - 3, "***");
    }
    std::string out;
    // Masking has to precede this cut: the other way round, an '@' beyond the first 256 characters
    // would be lost and the password shown.
    for (char c : std::string_view(masked).substr(0, kShown)) out += (c >= ' ' && c < 0x7f) ? c : '?';
    if (masked.size() > kShown) out += "...";
    return out;
}

std::optional<WebAddress> parseWebAddress(std::string_view url, std::string& why) {
    if (url.empty()) return refuse(why, "the address is empty");
    if (url.size() > kMaxAddressLength)
        return refuse(why, "the address is longer than " + std::to_string(kMaxAddressLength) + " characters");
    // Later refusals quote pieces of the address in why; after this loop those pieces are
    // printable ASCII.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7f)
            return refuse(why, "the address holds a space, a control character or a non-ASCII character");

    WebAddress address;
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos)
        return refuse(why, "it is not a web address (no \"http://\" or \"https://\")");
    address.scheme = lower(url.substr(0, schemeEnd));
    if (address.scheme != "http" && address.scheme != "https")
        return refuse(why, "the scheme \"" + address.scheme + "\" is not http or https");

    const std::string_view rest = url.substr(schemeEnd + 3);
    const auto targetStart = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, targetStart);
    if (targetStart != std::string_view::npos) address.target = std::string(rest.substr(targetStart));
    // The last '@' splits, so "a@b@c" has the host "c". The user information itself is dropped,
    // and hasUserInfo lets the caller decide what to do about it.
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
        address.hasUserInfo = true;
        authority = authority.substr(at + 1);
    }

    std::string_view hostPart = authority;
    std::string_view portPart;
    bool portGiven = false;
    // An IPv6 host holds colons itself, so the brackets mark where the port may begin:
    // "[::1]:8080" gives the host "::1" and the port text "8080".
    if (!hostPart.empty() && hostPart.front() == '[') {
        const auto close = hostPart.find(']');
        if (close == std::string_view::npos) return refuse(why, "the IPv6 host has no closing ']'");
        address.host = lower(hostPart.substr(1, close - 1));
        const std::string_view after = hostPart.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return refuse(why, "unexpected text after the IPv6 host");
            portPart = after.substr(1);
            portGiven = true;
        }
        if (address.host.empty() || address.host.find(':') == std::string::npos ||
            !std::all_of(address.host.begin(), address.host.end(), isIpv6Char))
            return refuse(why, "the IPv6 host \"" + address.host + "\" is not an IPv6 address");
    } else {
        // The first colon splits, so an unbracketed "fe80::1" gives the host "fe80" and the port
        // text ":1", which the number check refuses.
        if (const auto colon = hostPart.find(':'); colon != std::string_view::npos) {
            portPart = hostPart.substr(colon + 1);
            hostPart = hostPart.substr(0, colon);
            portGiven = true;
        }
        address.host = lower(hostPart);
        if (address.host.empty()) return refuse(why, "the host is empty");
        if (const auto bad = std::find_if_not(address.host.begin(), address.host.end(), isHostNameChar);
            bad != address.host.end())
            return refuse(why, "the host \"" + address.host + "\" holds '" + std::string(1, *bad) +
                                   "', which a host name cannot");
    }

    if (!portGiven) {
        address.port = address.secure() ? 443 : 80;
    } else {
        if (portPart.empty()) return refuse(why, "the port is empty");
        unsigned value = 0;
        // from_chars takes no sign or leading space here and stops at the first non-digit, so
        // comparing end catches "80a". "0" and "65536" fail the range, and a number too large for
        // unsigned sets error.
        const auto [end, error] = std::from_chars(portPart.data(), portPart.data() + portPart.size(), value);
        if (error != std::errc() || end != portPart.data() + portPart.size() || value < 1 || value > 65535)
            return refuse(why, "the port is not a number from 1 to 65535: \"" + std::string(portPart) + "\"");
        address.port = static_cast<std::uint16_t>(value);
        address.portWritten = true;
    }
    return address;
}

}  // namespace kerbside
