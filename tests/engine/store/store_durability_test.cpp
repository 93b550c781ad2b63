// A set that has returned must survive the game being killed at any moment. A writer
// child reports each set to the parent through a pipe only after the set returned; the
// parent kills it with SIGKILL at a random point and then checks that every reported set
// is in the store, round after round over the same keys.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "engine/core/log.h"
#include "engine/store/store.h"
#include "temp_store_dir.h"

namespace kerbside {
namespace {

constexpr int kRounds = 5;
constexpr std::uint32_t kMinSetsBeforeKill = 1000;
constexpr std::uint32_t kMaxSetsPerChild = 1000000;

std::string keyFor(std::uint32_t index) {
    return "Key" + std::to_string(index);
}

// Each round writes another type and value under a key, so a replacement that does not
// survive shows up as well as a lost key.
PrefValue valueFor(int round, std::uint32_t index) {
    auto n = static_cast<std::int32_t>(static_cast<std::uint32_t>(round) * 100000u + index);
    switch ((static_cast<std::uint32_t>(round) + index) % 3) {
        case 0:
            return n;
        case 1:
            return static_cast<float>(n) + 0.25f;
        default:
            return "round " + std::to_string(round) + " key " + std::to_string(index);
    }
}

void set(PreferenceStore& store, const std::string& key, const PrefValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) store.setInt(key, *i);
    if (const auto* f = std::get_if<float>(&value)) store.setFloat(key, *f);
    if (const auto* s = std::get_if<std::string>(&value)) store.setString(key, *s);
}

// A set that logged an error is not durable: the child must not report it.
class ExitOnError final : public LogSink {
  public:
    void write(LogLevel level, std::string_view) override {
        if (level == LogLevel::Error) _exit(4);
    }
};

// Runs in the forked child: no gtest, no threads of the test's own, and _exit at the end.
[[noreturn]] void runWriter(const std::filesystem::path& dataDir, int round, int ackFd) {
    Log log;
    log.addSink(std::make_shared<ExitOnError>());
    auto store = PreferenceStore::openFile(dataDir, log);
    if (!store->recoveryNotice().empty()) _exit(2);
    for (std::uint32_t index = 0; index < kMaxSetsPerChild; ++index) {
        set(*store, keyFor(index), valueFor(round, index));
        if (::write(ackFd, &index, sizeof index) != static_cast<ssize_t>(sizeof index)) _exit(3);
    }
    _exit(0);
}

// Reads one acknowledged index; false at the end of the pipe.
bool readAck(int fd, std::uint32_t& index) {
    auto* bytes = reinterpret_cast<char*>(&index);
    std::size_t got = 0;
    while (got < sizeof index) {
        ssize_t n = ::read(fd, bytes + got, sizeof index - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// Kills and reaps the child however the test leaves the round.
class Child {
  public:
    explicit Child(pid_t pid) : pid_(pid) {}
    ~Child() {
        if (pid_ > 0) kill();
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    int kill() {
        ::kill(pid_, SIGKILL);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = 0;
        return status;
    }

  private:
    pid_t pid_;
};

// One writer that is killed after at least kMinSetsBeforeKill acknowledged sets; returns
// how many it acknowledged.
std::uint32_t killWriterAtRandom(const std::filesystem::path& dataDir, int round, std::mt19937& rng) {
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "pipe failed: " << std::strerror(errno);
        return 0;
    }
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        runWriter(dataDir, round, fds[1]);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        ADD_FAILURE() << "fork failed: " << std::strerror(errno);
        return 0;
    }
    Child child(pid);
    const std::uint32_t killAfter = kMinSetsBeforeKill + rng() % 2000;
    std::uint32_t acked = 0;
    std::uint32_t index = 0;
    while (acked < killAfter && readAck(fds[0], index)) acked = index + 1;
    usleep(rng() % 3000);
    int status = child.kill();
    while (readAck(fds[0], index)) acked = index + 1;
    close(fds[0]);

    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended on its own with status " << status << " (2: store not usable, 4: a set failed)";
    EXPECT_GE(acked, kMinSetsBeforeKill);
    return acked;
}

TEST(StoreDurabilityTest, EveryAcknowledgedSetSurvivesSigkill) {
    TempStoreDir dir;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::map<std::uint32_t, int> roundHolding;  // key index -> round whose value it must hold

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::uint32_t acked = killWriterAtRandom(dir.path(), round, rng);
        ASSERT_FALSE(testing::Test::HasFailure());
        for (std::uint32_t index = 0; index < acked; ++index) roundHolding[index] = round;

        Log log;
        auto store = PreferenceStore::openFile(dir.path(), log);
        ASSERT_EQ(store->recoveryNotice(), "");
        // The set in flight at the kill may or may not have landed; either way it is whole.
        if (store->find(keyFor(acked)) == valueFor(round, acked)) roundHolding[acked] = round;

        const std::uint32_t end = roundHolding.rbegin()->first + 2;
        std::size_t wrong = 0;
        for (std::uint32_t index = 0; index < end; ++index) {
            auto holding = roundHolding.find(index);
            std::optional<PrefValue> expected;
            if (holding != roundHolding.end()) expected = valueFor(holding->second, index);
            if (store->find(keyFor(index)) != expected && ++wrong <= 5)
                ADD_FAILURE() << keyFor(index) << " does not hold what was acknowledged";
        }
        EXPECT_EQ(wrong, 0u) << "of " << end << " keys";
        EXPECT_TRUE(log.captured().empty()) << log.captured().front().text;
    }
}

}  // namespace
}  // namespace kerbside
