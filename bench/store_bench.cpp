// Costs of the saved-state store. A set commits to SQLite before it returns and runs on
// the main thread, so its worst case matters as much as its median: each set benchmark
// times every set on its own and reports median_us, p99_us and max_us (the frame budget
// for a set is 15 ms). Back-to-back sets are the harshest case for the background
// checkpoint and the background flush to the disk, which run meanwhile; sets in bursts
// with pauses, as the game makes them, also exercise the rewinding of the log. Sets in
// frames also time the end of each frame, which waits if the disk has not yet taken the
// frame before. Reads are served from memory and timed the usual way.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/store.h"

namespace kerbside {
namespace {

constexpr int kSets = 20000;
constexpr int kKeys = 120;  // about as many keys as the game keeps
constexpr int kBurst = 20;  // about what the menu writes when it starts

class BenchDir {
  public:
    BenchDir() {
        static int created = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("kerbside-store-bench-" + std::to_string(getpid()) + "-" + std::to_string(++created));
        std::filesystem::remove_all(path_);
    }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

std::vector<std::string> gameLikeKeys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i)
        keys.push_back(i % 3 == 0 ? "Car" + std::to_string(i) : std::to_string(i));
    return keys;
}

void reportLatencies(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["max_us"] = micros.back();
}

// `pauseEvery` > 0 waits 2 ms (untimed) before every that many sets.
template <typename SetOne>
void timeEverySet(benchmark::State& state, SetOne setOne, int pauseEvery = 0) {
    BenchDir dir;
    Log log;
    auto store = PreferenceStore::openFile(dir.path(), log);
    if (!store->recoveryNotice().empty()) {
        state.SkipWithError("the store fell back to memory; see the log");
        return;
    }
    const std::vector<std::string> keys = gameLikeKeys();
    std::vector<double> micros;
    micros.reserve(kSets);
    int i = 0;
    for (auto _ : state) {
        if (pauseEvery > 0 && i % pauseEvery == 0) {
            state.PauseTiming();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        setOne(*store, keys[static_cast<std::size_t>(i) % keys.size()], i);
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        ++i;
    }
    if (!log.captured().empty()) state.SkipWithError(log.captured().front().text.c_str());
    reportLatencies(state, micros);
}

void BM_SqliteSetInt(benchmark::State& state) {
    timeEverySet(state, [](PreferenceStore& store, const std::string& key, int i) { store.setInt(key, i); });
}
BENCHMARK(BM_SqliteSetInt)->Iterations(kSets)->Unit(benchmark::kMicrosecond);

void BM_SqliteSetIntInBursts(benchmark::State& state) {
    timeEverySet(
        state, [](PreferenceStore& store, const std::string& key, int i) { store.setInt(key, i); }, kBurst);
}
BENCHMARK(BM_SqliteSetIntInBursts)->Iterations(kSets)->Unit(benchmark::kMicrosecond);

void BM_SqliteSetString(benchmark::State& state) {
    timeEverySet(state, [](PreferenceStore& store, const std::string& key, int i) {
        store.setString(key, "Saturday, 14 June 2025 09:" + std::to_string(i % 60));
    });
}
BENCHMARK(BM_SqliteSetString)->Iterations(kSets)->Unit(benchmark::kMicrosecond);

// A 60 Hz game: each frame makes a few sets, ends (the store's end of frame timed on its
// own), then does the rest of its work, here an untimed sleep of 16 ms.
void BM_SqliteSetIntInFrames(benchmark::State& state) {
    constexpr int kSetsPerFrame = 5;
    BenchDir dir;
    Log log;
    auto store = PreferenceStore::openFile(dir.path(), log);
    if (!store->recoveryNotice().empty()) {
        state.SkipWithError("the store fell back to memory; see the log");
        return;
    }
    const std::vector<std::string> keys = gameLikeKeys();
    std::vector<double> setMicros;
    std::vector<double> frameEndMicros;
    int i = 0;
    for (auto _ : state) {
        for (int set = 0; set < kSetsPerFrame; ++set, ++i) {
            const auto start = std::chrono::steady_clock::now();
            store->setInt(keys[static_cast<std::size_t>(i) % keys.size()], i);
            const auto end = std::chrono::steady_clock::now();
            setMicros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
        const auto start = std::chrono::steady_clock::now();
        store->endFrame();
        const auto end = std::chrono::steady_clock::now();
        frameEndMicros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        state.ResumeTiming();
    }
    if (!log.captured().empty()) state.SkipWithError(log.captured().front().text.c_str());
    reportLatencies(state, setMicros);
    std::sort(frameEndMicros.begin(), frameEndMicros.end());
    state.counters["frame_end_median_us"] = frameEndMicros[frameEndMicros.size() / 2];
    state.counters["frame_end_max_us"] = frameEndMicros.back();
}
BENCHMARK(BM_SqliteSetIntInFrames)->Iterations(400)->Unit(benchmark::kMicrosecond);

void BM_SqliteGetInt(benchmark::State& state) {
    BenchDir dir;
    Log log;
    auto store = PreferenceStore::openFile(dir.path(), log);
    for (const std::string& key : gameLikeKeys()) store->setInt(key, 1);
    store->setInt("TotalCash", 35000);
    for (auto _ : state) benchmark::DoNotOptimize(store->getInt("TotalCash"));
}
BENCHMARK(BM_SqliteGetInt);

void BM_SqliteGetString(benchmark::State& state) {
    BenchDir dir;
    Log log;
    auto store = PreferenceStore::openFile(dir.path(), log);
    for (const std::string& key : gameLikeKeys()) store->setInt(key, 1);
    store->setString("DrivingSide", "L");
    for (auto _ : state) benchmark::DoNotOptimize(store->getString("DrivingSide", "R"));
}
BENCHMARK(BM_SqliteGetString);

}  // namespace
}  // namespace kerbside
