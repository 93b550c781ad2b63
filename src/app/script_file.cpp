/*
 * Reads a whole file into a string through POSIX calls, or returns a message that starts with the
 * path. The order matters: open, check the kind on the open descriptor, then read block by block
 * against the cap. Failures leave through the refuse lambda, so partly read text is never handed
 * out.
 */
#include "app/script_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kerbside {

namespace {

// Closes the descriptor however the read ends.
struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

// 16777216 leaves no remainder and prints as "16 MB"; 1000 does and prints as "1000 bytes".
std::string megabytes(std::size_t bytes) {
    return bytes % (1u << 20) == 0 ? std::to_string(bytes >> 20) + " MB" : std::to_string(bytes) + " bytes";
}

}  // namespace

ScriptFileRead readScriptFile(const std::filesystem::path& path, std::size_t maxBytes) {
    const std::string name = path.string();
    const auto refuse = [&](const std::string& why) {
        return ScriptFileRead{std::nullopt, name + ": " + why};
    };
    // Non-blocking, so that opening a pipe nobody writes to returns at once; the check
    // below refuses it before anything is read.
    FileDescriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) return refuse(std::string("cannot be read (") + std::strerror(errno) + ")");
    struct stat info {};
    // Asks about the descriptor, not the path, so the kind checked belongs to the very file read
    // below, even if the path is replaced meanwhile.
    if (::fstat(file.fd, &info) != 0)
        return refuse(std::string("cannot be read (") + std::strerror(errno) + ")");
    if (!S_ISREG(info.st_mode))
        return refuse("cannot be read: it is " + kindOf(info.st_mode) + ", not a scenario script file");

    std::string text;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return refuse(std::string("cannot be read (") + std::strerror(errno) + ")");
        if (got == 0) break;
        // Tested before appending, so text never outgrows maxBytes; a file of exactly that size
        // still passes.
        if (text.size() + static_cast<std::size_t>(got) > maxBytes)
            return refuse("is larger than " + megabytes(maxBytes) + "; is it a scenario script?");
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return {std::move(text), {}};
}

}  // namespace kerbside
