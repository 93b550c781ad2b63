// The real opener, with a stand-in `xdg-open` first on PATH that writes down what it was
// started with: no browser is launched.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/workers.h"
#include "engine/platform/desktop_opener.h"

namespace kerbside {
namespace {

namespace fs = std::filesystem;

// Polls for something a child process does; the generous limit only stops a broken
// run from hanging, it measures nothing.
template <class Condition>
bool eventually(Condition condition) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DesktopOpenerTest : public ::testing::Test {
  protected:
    DesktopOpenerTest() {
        dir_ = fs::path(::testing::TempDir()) /
               ("kerbside-opener-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "bin");
        if (const char* path = std::getenv("PATH")) oldPath_ = path;
        setenv("PATH", (dir_ / "bin").c_str(), 1);
    }
    ~DesktopOpenerTest() override {
        if (oldPath_) {
            setenv("PATH", oldPath_->c_str(), 1);
        } else {
            unsetenv("PATH");
        }
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // The stand-in writes its process id, its argument count and its first argument, then
    // renames the file into place so the test never reads it half written.
    void installStandIn() {
        const fs::path script = dir_ / "bin" / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\n"
                                 "PATH=/usr/bin:/bin\n"
                                 "out=\"$(dirname \"$0\")/..\"\n"
                                 "printf '%s\\n%s\\n%s' \"$$\" \"$#\" \"$1\" > \"$out/seen.tmp\"\n"
                                 "mv \"$out/seen.tmp\" \"$out/seen\"\n";
        fs::permissions(script, fs::perms::owner_all);
    }

    fs::path dir_;
    Log log_;
    Workers workers_;

  private:
    std::optional<std::string> oldPath_;
};

TEST_F(DesktopOpenerTest, PassesTheAddressAsOneArgumentWithoutAShellAndReapsTheChild) {
    installStandIn();
    const std::string pwned = (dir_ / "pwned").string();
    const std::string address =
        "https://example.com/a b?q=1;touch " + pwned + "&x=$(touch " + pwned + ")'\"`touch " + pwned + "`";

    ASSERT_TRUE(desktopOpener(log_, workers_)(address));

    const fs::path seen = dir_ / "seen";
    ASSERT_TRUE(eventually([&] { return fs::exists(seen); })) << "the stand-in opener never ran";
    const std::string record = readAll(seen);
    const std::size_t first = record.find('\n');
    const std::size_t second = record.find('\n', first + 1);
    ASSERT_NE(second, std::string::npos) << record;
    EXPECT_EQ(record.substr(first + 1, second - first - 1), "1");
    EXPECT_EQ(record.substr(second + 1), address);
    EXPECT_FALSE(fs::exists(pwned));

    // A zombie still answers kill(pid, 0); only a reaped child is gone.
    const pid_t child = static_cast<pid_t>(std::stol(record.substr(0, first)));
    EXPECT_TRUE(eventually([&] { return kill(child, 0) == -1 && errno == ESRCH; }))
        << "the opener's process " << child << " was never reaped";
    EXPECT_TRUE(log_.captured().empty());
}

// Without threads the child is reaped by a task that looks once a turn and never blocks:
// it stays a zombie until a turn comes after it has exited.
TEST_F(DesktopOpenerTest, WithoutThreadsTheChildIsReapedByATaskThatNeverBlocks) {
    installStandIn();
    Workers threadless(Threads::Off);
    ASSERT_TRUE(desktopOpener(log_, threadless)("https://example.com/"));
    const fs::path seen = dir_ / "seen";
    ASSERT_TRUE(eventually([&] { return fs::exists(seen); })) << "the stand-in opener never ran";
    const std::string record = readAll(seen);
    const pid_t child = static_cast<pid_t>(std::stol(record.substr(0, record.find('\n'))));
    EXPECT_EQ(threadless.pendingTasks(), 1u);
    EXPECT_TRUE(eventually([&] {
        threadless.runTasks();
        return threadless.pendingTasks() == 0;
    })) << "the task never saw the opener end";
    EXPECT_EQ(kill(child, 0), -1) << "the opener's process " << child << " was never reaped";
    EXPECT_EQ(errno, ESRCH);
}

TEST_F(DesktopOpenerTest, AMissingOpenerProgramIsAnErrorNamingTheAddress) {
    EXPECT_FALSE(desktopOpener(log_, workers_)("https://example.com/page"));
    EXPECT_TRUE(log_.contains("could not open \"https://example.com/page\": starting xdg-open failed"));
}

}  // namespace
}  // namespace kerbside
