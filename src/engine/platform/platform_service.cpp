/*
 * Keeps the device facts as plain values that setters overwrite after a check, and passes actions
 * on: quitting goes to the runtime, an address goes through addressProblem and then to the current
 * opener. A refused call logs an error, returns false and leaves the stored state alone, so the
 * caller can go on with the old value.
 */
#include "engine/platform/platform_service.h"

#include <algorithm>
#include <optional>

#include "engine/core/runtime.h"
#include "engine/platform/address_check.h"
#include "engine/platform/device_memory.h"

namespace kerbside {

namespace {

bool isIdentifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

bool isControl(char c) {
    // Plain char may be signed; without the cast a UTF-8 byte such as 0xC3 would be negative and
    // count as below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

}  // namespace

// The first opener captures this, so the object has to stay where it was built. recorded_ is
// declared after opener_ and so is built later, which works because the lambda does not run before
// openURL calls it.
Platform::Platform(Runtime& runtime)
    : runtime_(runtime),
      memoryMB_(deviceMemoryMB(runtime.log())),
      platform_(runningPlatform()),
      applicationVersion_(KERBSIDE_VERSION),
      opener_([this](const std::string& address) {
          recorded_.push_back(address);
          return true;
      }) {}

bool Platform::pretendMemoryMB(int megabytes) {
    if (megabytes < 0) {
        runtime_.log().error("device memory of " + std::to_string(megabytes) +
                             " MB refused: it must be 0 (not reported) or more");
        return false;
    }
    memoryMB_ = megabytes;
    return true;
}

bool Platform::setApplicationIdentifier(const std::string& identifier) {
    if (identifier.empty() || !std::all_of(identifier.begin(), identifier.end(), isIdentifierChar)) {
        runtime_.log().error("application identifier \"" + escapeControlCharacters(identifier) +
                             "\" refused: it must be letters, digits, '.', '_' or '-', and not empty");
        return false;
    }
    applicationIdentifier_ = identifier;
    return true;
}

bool Platform::setApplicationVersion(const std::string& version) {
    if (version.empty() || std::any_of(version.begin(), version.end(), isControl)) {
        runtime_.log().error("application version \"" + escapeControlCharacters(version) +
                             "\" refused: it must not be empty or hold control characters");
        return false;
    }
    applicationVersion_ = version;
    return true;
}

bool Platform::openURL(const std::string& url) {
    // The check sits ahead of the opener, so it covers whichever opener is installed.
    if (const std::optional<std::string> problem = addressProblem(url)) {
        runtime_.log().error("openURL refused \"" + escapeControlCharacters(url) + "\": " + *problem);
        return false;
    }
    return opener_(url);
}

bool Platform::setUrlOpener(UrlOpener opener) {
    if (!opener) {
        runtime_.log().error("setUrlOpener refused an empty opener; the current one stays");
        return false;
    }
    opener_ = std::move(opener);
    return true;
}

void Platform::quit() {
    runtime_.requestQuit();
}

bool Platform::setSleepTimeout(int timeout) {
    // One comparison covers the range because -2 is the lowest value with a meaning: -2, -1, 0 and
    // 30 pass, -3 is refused.
    if (timeout < kSystemSetting) {
        runtime_.log().error(
            "sleep time-out " + std::to_string(timeout) +
            " refused: it must be seconds (0 or more), kNeverSleep (-1) or kSystemSetting (-2)");
        return false;
    }
    sleepTimeout_ = timeout;
    return true;
}

}  // namespace kerbside
