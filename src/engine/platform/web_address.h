#pragma once
// WebAddress: the one reading of an http or https address for every part of the game
// that talks to a server (the advert configuration, the analytics collector). The
// scheme and the host name are case-insensitive, so they are taken in any case and kept
// in lower case; a host is a name of letters, digits, '.', '-' and '_', an IPv4 address
// or an IPv6 address in brackets; a port is 1 to 65535. Spaces, control characters and
// characters outside ASCII are refused anywhere in the address. What a caller allows
// beyond that (one fixed path, plain http only on this machine, no user name) is the
// caller's own check, made on the parts read here.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kerbside {

struct WebAddress {
    std::string scheme;      // "http" or "https"
    std::string host;        // lower case; an IPv6 address without its brackets
    std::uint16_t port = 0;  // as written, else 80 for http and 443 for https
    bool portWritten = false;
    // Everything from the first '/', '?' or '#' after the host, as written ("" for none).
    std::string target;
    // The address names a user (and perhaps a password) before the host. The text itself
    // is never kept: it may be a secret.
    bool hasUserInfo = false;

    bool secure() const { return scheme == "https"; }
    // The host as an address writes it: an IPv6 address in brackets.
    std::string hostForUrl() const;
    // "scheme://host:port", the port always written, as the HTTP client takes it.
    std::string origin() const;
    // 127.0.0.1, ::1 or localhost: traffic that never leaves the machine.
    bool local() const;
};

// The address, or nullopt with `why` saying what is wrong with it.
std::optional<WebAddress> parseWebAddress(std::string_view text, std::string& why);

// An address as it may be written to the log: a refused one may hold anything. Shows at
// most 256 characters, with '?' for each control or non-ASCII byte and "***" in place of
// a user name and password.
std::string printableAddress(std::string_view text);

}  // namespace kerbside
