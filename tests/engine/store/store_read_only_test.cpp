// A data folder the game may not write to (a read-only mount, a folder restored from a
// backup with the wrong owner) must not hide the player's progress: the store serves
// what the file holds, keeps this run's changes in memory and tells the player once.
//
// Tests run as root, whom permission bits do not stop, so each case runs in a child
// process that sees the folder through a read-only bind mount in a mount namespace of
// its own (the kernel then refuses every write with EROFS, root or not). Where mount
// namespaces are not allowed the child becomes user nobody instead, and a test run by
// an ordinary user takes the write bits off the folder.

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/store/store.h"
#include "temp_store_dir.h"

namespace kerbside {
namespace {

// What a child found wrong, one line per failed check.
class Findings {
  public:
    void check(bool held, const std::string& what) {
        if (!held) text_ += what + "\n";
    }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

// Makes `dir` unwritable for this (child) process; returns how, or why it could not.
std::string loseWriteAccess(const std::filesystem::path& dir) {
    const char* path = dir.c_str();
    if (unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
        mount(path, path, nullptr, MS_BIND, nullptr) == 0 &&
        mount(nullptr, path, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0)
        return "read-only bind mount";
    if (geteuid() == 0) {
        // The test's files belong to root and nobody may not write them.
        if (setgid(65534) != 0 || setuid(65534) != 0) return std::string("!setuid: ") + std::strerror(errno);
        return "user nobody";
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir)) chmod(entry.path().c_str(), 0444);
    chmod(path, 0555);
    return "write bits removed";
}

// Runs `body` in a child process that cannot write to `dir`. Returns the body's findings,
// or what kept the child from running it; empty when every check held.
std::string inReadOnlyChild(const std::filesystem::path& dir, const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return std::string("pipe: ") + std::strerror(errno);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string how = loseWriteAccess(dir);
        std::string report;
        if (how.starts_with("!")) {
            report = "could not take write access away: " + how.substr(1) + "\n";
        } else if (FILE* probe = std::fopen((dir / "probe").c_str(), "w")) {
            std::fclose(probe);
            report = "the folder is still writable after a " + how + "\n";
        } else {
            report = body();
        }
        std::size_t sent = 0;
        while (sent < report.size()) {
            ssize_t n = ::write(fds[1], report.data() + sent, report.size() - sent);
            if (n <= 0) _exit(3);
            sent += static_cast<std::size_t>(n);
        }
        _exit(0);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return std::string("fork: ") + std::strerror(errno);
    }
    std::string report;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) report.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    chmod(dir.c_str(), 0755);  // after "write bits removed", so that the folder can be cleaned up
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        report += "the child ended with status " + std::to_string(status) + "\n";
    return report;
}

// Every file in `dir` with its bytes.
std::map<std::filesystem::path, std::string> snapshot(const std::filesystem::path& dir) {
    std::map<std::filesystem::path, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        files[entry.path()] = readBytes(entry.path());
    return files;
}

void saveProgress(PreferenceStore& store) {
    store.setInt("TotalCash", 35500);
    store.setInt("7", 1);
    store.setString("DrivingSide", "R");
}

struct Leftover {
    const char* name;
    // Leaves a store holding saveProgress() in `dir` as the game may have left it.
    std::function<void(const TempStoreDir&)> make;
};

void PrintTo(const Leftover& leftover, std::ostream* out) {
    *out << leftover.name;
}

const Leftover kLeftovers[] = {
    // The game quit: the log was folded into the file and removed, and SQLite cannot
    // read a WAL file without making its -shm.
    {"AfterAQuit",
     [](const TempStoreDir& dir) {
         Log log;
         saveProgress(*PreferenceStore::openFile(dir.path(), log));
     }},
    // The game was killed: the last sets are only in the -wal, next to its -shm.
    {"AfterAKill",
     [](const TempStoreDir& dir) {
         pid_t pid = fork();
         if (pid == 0) {
             Log log;
             auto store = PreferenceStore::openFile(dir.path(), log);
             saveProgress(*store);
             _exit(store->recoveryNotice().empty() ? 0 : 1);
         }
         int status = 0;
         while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
         }
         ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
         std::filesystem::path wal = dir.file();
         wal += "-wal";
         ASSERT_GT(std::filesystem::file_size(wal), 0u);
     }},
};

class ReadOnlyStoreTest : public testing::TestWithParam<Leftover> {};

TEST_P(ReadOnlyStoreTest, ServesTheSavedProgressAndKeepsChangesForTheRun) {
    TempStoreDir dir;
    GetParam().make(dir);
    const auto before = snapshot(dir.path());

    std::string findings = inReadOnlyChild(dir.path(), [&dir] {
        Findings found;
        Log log;
        auto store = PreferenceStore::openFile(dir.path(), log);
        found.check(store->getInt("TotalCash") == 35500,
                    "TotalCash reads " + std::to_string(store->getInt("TotalCash")));
        found.check(store->getInt("7") == 1, "lesson 7 is not completed");
        found.check(store->getString("DrivingSide") == "R",
                    "DrivingSide reads '" + store->getString("DrivingSide") + "'");
        found.check(store->recoveryNotice().find("cannot be saved") != std::string::npos,
                    "notice: '" + store->recoveryNotice() + "'");
        const auto lines = log.captured();
        found.check(lines.size() == 1 && lines[0].level == LogLevel::Error &&
                        lines[0].text.find(dir.file().string()) != std::string::npos,
                    "expected one error naming the file, got " + std::to_string(lines.size()) + " lines" +
                        (lines.empty() ? "" : ", first: " + lines[0].text));

        store->setInt("TotalCash", 36000);
        store->setInt("8", 1);
        found.check(store->getInt("TotalCash") == 36000, "a new TotalCash is not read back");
        found.check(store->getInt("8") == 1, "a newly completed lesson is not read back");
        found.check(log.captured().size() == lines.size(), "a set logged: " + log.captured().back().text);
        return found.text();
    });
    EXPECT_EQ(findings, "");
    EXPECT_EQ(snapshot(dir.path()), before) << "the read-only store changed a file";
}

// It cannot be set aside, so it stays where it is, unchanged, for a later run to deal with.
TEST(ReadOnlyStoreTest, ADamagedStoreIsLeftAsItWasAndTheRunGoesOnInMemory) {
    TempStoreDir dir;
    writeBytes(dir.file(), std::string(8192, '\x5a'));
    const auto before = snapshot(dir.path());

    std::string findings = inReadOnlyChild(dir.path(), [&dir] {
        Findings found;
        Log log;
        auto store = PreferenceStore::openFile(dir.path(), log);
        found.check(store->recoveryNotice().find("cannot be saved") != std::string::npos,
                    "notice: '" + store->recoveryNotice() + "'");
        found.check(log.contains(dir.file().string()) && log.contains("damaged"),
                    "no error names the damaged file");
        store->setInt("TotalCash", 35000);
        found.check(store->getInt("TotalCash") == 35000, "a set is not read back");
        return found.text();
    });
    EXPECT_EQ(findings, "");
    EXPECT_EQ(snapshot(dir.path()), before) << "the damaged file was changed or moved";
}

INSTANTIATE_TEST_SUITE_P(Leftovers, ReadOnlyStoreTest, testing::ValuesIn(kLeftovers),
                         [](const testing::TestParamInfo<Leftover>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kerbside
