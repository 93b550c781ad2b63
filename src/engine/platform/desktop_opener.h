#pragma once

#include <functional>
#include <string>

namespace kerbside {

class Log;
class Workers;

// Hands an address to the program that opens it (a browser, a mail client, a store app).
// Returns whether the hand-over started; what the program does with it is its own.
using UrlOpener = std::function<bool(const std::string& address)>;

// The desktop's opener: starts `xdg-open`, found on PATH, with the address as its one
// argument. No shell is involved, so nothing in the address is ever run as a command.
// The child is reaped by a small detached job of `workers` (a thread, or without threads a
// task that looks once a frame), so finished openers leave no zombies. The caller checks
// the address first (Platform::openURL does). A start that fails is logged as an error
// naming the address and the reason. `log` and `workers` must outlive the opener.
UrlOpener desktopOpener(Log& log, Workers& workers);

}  // namespace kerbside
