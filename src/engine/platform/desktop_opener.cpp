#include "engine/platform/desktop_opener.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/workers.h"
#include "engine/platform/address_check.h"

extern char** environ;

namespace kerbside {

namespace {

constexpr const char* kOpenerProgram = "xdg-open";

// The opener may take its time (a browser start-up); nothing waits for it. The work
// touches nothing but the child's id, so that it may outlive the runtime. On a thread it
// waits for the child; as a task of the main loop it looks once a frame, never blocking.
void reapInBackground(pid_t child, Workers& workers) {
    const int flags = workers.threaded() ? 0 : WNOHANG;
    workers.detach("the reaping of the address opener", [child, flags] {
        int status = 0;
        pid_t reaped = 0;
        while ((reaped = waitpid(child, &status, flags)) == -1 && errno == EINTR) {
        }
        return reaped == 0;  // still running: look again next turn
    });
}

bool spawnOpener(const std::string& address, Log& log, Workers& workers) {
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
    reapInBackground(child, workers);
    return true;
}

}  // namespace

UrlOpener desktopOpener(Log& log, Workers& workers) {
    return [&log, &workers](const std::string& address) { return spawnOpener(address, log, workers); };
}

}  // namespace kerbside
