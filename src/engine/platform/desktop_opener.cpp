#include "engine/platform/desktop_opener.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/core/log.h"
#include "engine/platform/address_check.h"

extern char** environ;

namespace kerbside {

namespace {

constexpr const char* kOpenerProgram = "xdg-open";

// The opener may take its time (a browser start-up); nothing waits for it but this thread,
// which touches nothing but the child's id so that it may outlive the runtime.
void reapInBackground(pid_t child) {
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) == -1 && errno == EINTR) {
        }
    }).detach();
}

bool spawnOpener(const std::string& address, Log& log) {
    std::string program = kOpenerProgram;
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int failure = posix_spawnp(&child, kOpenerProgram, nullptr, nullptr, argv, environ);
    if (failure != 0) {
        log.error(std::string("could not open \"") + escapeControlCharacters(address) + "\": starting " +
                  kOpenerProgram + " failed: " + std::strerror(failure));
        return false;
    }
    reapInBackground(child);
    return true;
}

}  // namespace

UrlOpener desktopOpener(Log& log) {
    return [&log](const std::string& address) { return spawnOpener(address, log); };
}

}  // namespace kerbside
