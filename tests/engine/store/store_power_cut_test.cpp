// A set must survive the device losing power once the frame after it has ended. The
// store runs on a VFS that keeps what was never synced in memory and throws it away at a
// cut falling on a random write, truncation, sync or delete of a long run of sets (made by
// the main thread, the checkpointer or the syncer, whichever comes); the store then opens
// on the files as the disk held them, round after round over the same keys. The reopened
// store must hold exactly the state after some prefix of the sets, at least as long as
// every set acknowledged before the last frame end that the store waited for: nothing
// lost that was promised, no torn value, nothing out of order.
//
// This test also runs under ThreadSanitizer: it drives the syncer and the checkpointer.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/workers.h"
#include "engine/store/store.h"
#include "power_cut_vfs.h"
#include "temp_store_dir.h"

namespace kerbside {
namespace {

constexpr int kRounds = 16;
constexpr int kKeys = 40;
constexpr std::uint64_t kMaxOperationsBeforeCut = 6000;
constexpr std::size_t kMaxSetsPerRound = 200000;

struct Set {
    std::string key;
    PrefValue value;
};

using Holding = std::map<std::string, PrefValue>;

// Every set writes a value no other set writes, so the value names the set.
PrefValue valueFor(std::uint64_t serial) {
    switch (serial % 3) {
        case 0:
            return static_cast<std::int32_t>(serial);
        case 1:
            return static_cast<float>(serial) + 0.5f;
        default:
            return "set " + std::to_string(serial) + std::string(serial % 97, '.');
    }
}

void apply(PreferenceStore& store, const Set& set) {
    if (const auto* i = std::get_if<std::int32_t>(&set.value)) store.setInt(set.key, *i);
    if (const auto* f = std::get_if<float>(&set.value)) store.setFloat(set.key, *f);
    if (const auto* s = std::get_if<std::string>(&set.value)) store.setString(set.key, *s);
}

std::string keyFor(int index) {
    return "Key" + std::to_string(index);
}

// The keys whose stored value differs from `expected`, at most five.
std::string differences(const PreferenceStore& store, const Holding& expected) {
    std::string text;
    int shown = 0;
    for (int i = 0; i < kKeys && shown < 5; ++i) {
        auto want = expected.find(keyFor(i));
        std::optional<PrefValue> wanted;
        if (want != expected.end()) wanted = want->second;
        if (store.find(keyFor(i)) == wanted) continue;
        text += " " + keyFor(i);
        ++shown;
    }
    return text.empty() ? " none" : text;
}

bool holdsExactly(const PreferenceStore& store, const Holding& expected) {
    return differences(store, expected) == " none";
}

// What the main thread had done when the cut fell.
struct AtCut {
    std::uint64_t promised = 0;  // sets that must survive
    std::uint64_t started = 0;   // sets begun, the last one perhaps still in flight
};

// With threads the syncer flushes on a thread of its own; without them the flush is a
// task that this test, which runs no frames, never gives a turn, so each end of frame
// does it.
class StorePowerCutTest : public ::testing::TestWithParam<Threads> {};

TEST_P(StorePowerCutTest, EverySetOlderThanAFrameSurvivesACutWhole) {
    TempStoreDir dir;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    Holding holding;  // what the store holds at the start of a round
    std::uint64_t serial = 0;

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<Set> sets;
        AtCut atCut;
        {
            PowerCutVfs vfs("kerbside-power-cut");
            Log log;
            Workers workers(GetParam(), &log);
            auto store = PreferenceStore::openFile(dir.path(), log, workers, vfs.name());
            ASSERT_EQ(store->recoveryNotice(), "");
            ASSERT_TRUE(holdsExactly(*store, holding));

            std::atomic<std::uint64_t> started{0};
            std::atomic<std::uint64_t> promised{0};
            vfs.armCut(1 + rng() % kMaxOperationsBeforeCut, [&] {
                atCut = {promised.load(), started.load()};
            });
            std::uint64_t setsAtLastFrameEnd = 0;
            while (!vfs.cut() && sets.size() < kMaxSetsPerRound) {
                const unsigned setsThisFrame = rng() % 4;
                for (unsigned i = 0; i < setsThisFrame && !vfs.cut(); ++i) {
                    sets.push_back({keyFor(static_cast<int>(rng() % kKeys)), valueFor(serial++)});
                    started.store(sets.size());
                    apply(*store, sets.back());
                }
                store->endFrame();
                // The frame that just ended has waited for every set before the last one.
                promised.store(setsAtLastFrameEnd);
                setsAtLastFrameEnd = sets.size();
            }
            ASSERT_TRUE(vfs.cut()) << "no cut after " << sets.size() << " sets";
            store.reset();
            EXPECT_TRUE(log.captured().empty()) << log.captured().front().text;
            vfs.restore(dir.path(), round % 2 == 1 ? &rng : nullptr);
        }

        // The device starts again: the platform's own VFS, on what the disk held.
        Log log;
        auto store = PreferenceStore::openFile(dir.path(), log);
        ASSERT_EQ(store->recoveryNotice(), "");
        EXPECT_TRUE(log.captured().empty()) << log.captured().front().text;
        Holding expected = holding;
        for (std::uint64_t i = 0; i < atCut.promised; ++i) expected[sets[i].key] = sets[i].value;
        const Holding promisedState = expected;
        std::optional<std::uint64_t> survived;
        for (std::uint64_t p = atCut.promised; p <= atCut.started; ++p) {
            if (p > atCut.promised) expected[sets[p - 1].key] = sets[p - 1].value;
            if (holdsExactly(*store, expected)) {
                survived = p;
                break;
            }
        }
        ASSERT_TRUE(survived) << "of " << atCut.started << " sets begun, " << atCut.promised
                              << " were promised; the store matches no state in between. Keys that "
                                 "differ from the promised state:"
                              << differences(*store, promisedState);
        holding = expected;
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, StorePowerCutTest, ::testing::Values(Threads::On, Threads::Off),
                         [](const ::testing::TestParamInfo<Threads>& info) {
                             return info.param == Threads::On ? "WithThreads" : "WithoutThreads";
                         });

// Without threads, a store that closes flushes what its flush task had not yet taken:
// every set it acknowledged is on the disk, though no frame ever ended.
TEST(StoreCloseTest, WithoutThreadsEverySetIsOnTheDiskOnceTheStoreHasClosed) {
    TempStoreDir dir;
    {
        PowerCutVfs vfs("kerbside-close-cut");
        Log log;
        {
            Workers workers(Threads::Off, &log);
            auto store = PreferenceStore::openFile(dir.path(), log, workers, vfs.name());
            for (int i = 0; i < 50; ++i) store->setInt(keyFor(i % kKeys), i);
            EXPECT_EQ(workers.pendingTasks(), 1u) << "one flush waits for its turn";
        }
        // The power goes at the next run's first write.
        vfs.armCut(1, [] {});
        {
            Workers workers(Threads::Off, &log);
            auto store = PreferenceStore::openFile(dir.path(), log, workers, vfs.name());
            store->setInt("Later", 1);
        }
        ASSERT_TRUE(vfs.cut());
        vfs.restore(dir.path(), nullptr);
    }
    Log log;
    auto store = PreferenceStore::openFile(dir.path(), log);
    for (int k = 0; k < kKeys; ++k) EXPECT_EQ(store->getInt(keyFor(k)), k < 10 ? k + 40 : k) << keyFor(k);
}

}  // namespace
}  // namespace kerbside
