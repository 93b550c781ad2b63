/*
 * Turns a parsed web address into the origin and path an HTTP client takes, passing on the
 * parser's `problem` when it refuses.
 */
#include "engine/platform/http_endpoint.h"

#include "engine/platform/web_address.h"

namespace kerbside {

std::optional<HttpEndpoint> parseHttpEndpoint(std::string_view address, std::string& problem) {
    const std::optional<WebAddress> web = parseWebAddress(address, problem);
    if (!web) return std::nullopt;
    if (web->hasUserInfo) {
        problem = "the address carries a user name or password";
        return std::nullopt;
    }
    HttpEndpoint endpoint;
    endpoint.host = web->hostForUrl();
    endpoint.secure = web->secure();
    // The port appears only if the address spelled it out.
    endpoint.origin =
        web->scheme + "://" + endpoint.host + (web->portWritten ? ":" + std::to_string(web->port) : "");
    // Without a '#', find gives npos and substr keeps everything. A target of "?a=1" becomes
    // "/?a=1".
    std::string path = web->target.substr(0, web->target.find('#'));
    if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
    endpoint.path = std::move(path);
    return endpoint;
}

bool HttpEndpoint::local() const {
    return host == "127.0.0.1" || host == "[::1]" || host == "localhost";
}

}  // namespace kerbside
