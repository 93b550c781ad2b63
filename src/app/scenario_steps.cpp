#include "app/scenario_steps.h"

#include <cmath>

#include <chrono>
#include <iomanip>
#include <sstream>

#include "app/step_log.h"
#include "app/value_match.h"
#include "engine/core/background_work.h"
#include "engine/core/runtime.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/preference_store.h"

namespace kerbside {

namespace {

// A scene parse that takes longer than this has hung; the step fails instead of the run.
constexpr std::chrono::seconds kLoadPatience{30};
// Background work ends by itself (the configuration fetch has a time-out of its own);
// past this, something is stuck and the run goes on rather than hang.
constexpr std::chrono::seconds kBackgroundPatience{60};

std::string number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string describe(const PrefValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i) + " (int)";
    if (const auto* f = std::get_if<float>(&value)) return number(*f) + " (float)";
    return "\"" + std::get<std::string>(value) + "\" (string)";
}

std::string describeScene(const Scene& scene) {
    return "scene " + std::to_string(scene.buildIndex()) + " \"" + scene.name() + "\"";
}

std::string clock(const Runtime& runtime) {
    std::ostringstream out;
    out << "game clock " << std::fixed << std::setprecision(3) << runtime.time().time() << " s";
    return out.str();
}

// Before a frame: background work the game waits for (the advert configuration fetch)
// has posted its answer, so that the frame takes it in, whatever the machine's speed.
void settleBackgroundWork(Runtime& runtime) {
    BackgroundWork& work = runtime.service<BackgroundWork>();
    if (work.waitForAll(kBackgroundPatience)) return;
    std::string names;
    for (const std::string& what : work.running()) names += (names.empty() ? "" : ", ") + what;
    runtime.log().warning("scenario: " + names + " did not finish within " +
                          std::to_string(kBackgroundPatience.count()) + " s; the run goes on without it");
}

}  // namespace

StepOutcome runStep(StepContext& ctx, const StepCommand& command) {
    return std::visit([&](const auto& s) { return runStep(ctx, s); }, command);
}

StepOutcome runStep(StepContext& ctx, const step::SetKey& s) {
    PreferenceStore& prefs = ctx.runtime.prefs();
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::int32_t>)
                prefs.setInt(s.key, v);
            else if constexpr (std::is_same_v<V, float>)
                prefs.setFloat(s.key, v);
            else
                prefs.setString(s.key, v);
        },
        s.value);
    return StepOutcome::done("\"" + s.key + "\" := " + describe(s.value));
}

StepOutcome runStep(StepContext& ctx, const step::ExpectKey& s) {
    const PreferenceStore& prefs = ctx.runtime.prefs();
    // Compared as the game reads it: a missing key, or one that holds another type,
    // reads as 0, 0.0 or "".
    PrefValue read;
    bool held = false;
    if (const auto* i = std::get_if<std::int32_t>(&s.value)) {
        read = prefs.getInt(s.key);
        held = std::get<std::int32_t>(read) == *i;
    } else if (const auto* f = std::get_if<float>(&s.value)) {
        read = prefs.getFloat(s.key);
        held = nearlyEqual(std::get<float>(read), *f);
    } else {
        read = prefs.getString(s.key);
        held = read == s.value;
    }
    const std::optional<PrefValue> stored = prefs.find(s.key);
    std::string seen = "\"" + s.key + "\" " + (stored ? "holds " + describe(*stored) : "is missing");
    if (!stored || prefTypeOf(*stored) != prefTypeOf(s.value)) seen += ", which reads as " + describe(read);
    if (!held) seen += "; expected " + describe(s.value);
    return StepOutcome::check(held, seen);
}

namespace {

// The saved state at the script's last `key mark`.
struct KeyMark {
    std::unique_ptr<PreferenceStore> saved;
};

}  // namespace

StepOutcome runStep(StepContext& ctx, const step::MarkKeys&) {
    KeyMark& mark = ctx.runtime.service<KeyMark>();
    mark.saved = ctx.runtime.prefs().snapshot();
    return StepOutcome::done("the saved state marked");
}

StepOutcome runStep(StepContext& ctx, const step::ExpectKeysUnchanged&) {
    const KeyMark* mark = ctx.runtime.findService<KeyMark>();
    if (!mark || !mark->saved) return StepOutcome::failed("no `key mark` before this step");
    const PreferenceStore& prefs = ctx.runtime.prefs();
    const std::vector<std::string> changed = prefs.keysDifferingFrom(*mark->saved);
    if (changed.empty()) return StepOutcome::passed("every saved key holds what it held at the mark");
    std::string seen;
    for (const std::string& key : changed) {
        const std::optional<PrefValue> then = mark->saved->find(key), now = prefs.find(key);
        seen += (seen.empty() ? "" : "; ") + ("\"" + key + "\" ") + (then ? describe(*then) : "missing") +
                " at the mark, now " + (now ? describe(*now) : "missing");
    }
    return StepOutcome::failed(std::to_string(changed.size()) +
                               " saved key(s) changed since the mark: " + seen);
}

StepOutcome runStep(StepContext& ctx, const step::Load& s) {
    Runtime& runtime = ctx.runtime;
    const std::shared_ptr<const SceneLoad> load = runtime.scenes().loadAsync(s.buildIndex);
    // Parsing runs on its worker as in the game; the runner waits for it so that the
    // swap always comes at the end of the next frame and a run repeats exactly.
    if (!runtime.scenes().waitForParse(kLoadPatience))
        return StepOutcome::failed("build index " + std::to_string(s.buildIndex) +
                                   " did not finish loading in " + std::to_string(kLoadPatience.count()) +
                                   " s");
    int frames = 0;
    for (; !load->done() && frames < 10; ++frames) {
        settleBackgroundWork(runtime);
        runtime.frame(ctx.frameSeconds);
    }
    if (!load->done())
        return StepOutcome::failed("build index " + std::to_string(s.buildIndex) +
                                   " parsed but never swapped in");
    if (load->failed()) return StepOutcome::failed(load->error());
    const Scene* active = runtime.scenes().active();
    if (!active || active->buildIndex() != s.buildIndex)
        return StepOutcome::failed("build index " + std::to_string(s.buildIndex) +
                                   " finished loading but is not the active scene");
    return StepOutcome::done(describeScene(*active) + " is running (swapped in after " +
                             std::to_string(frames) + (frames == 1 ? " frame)" : " frames)"));
}

// Frames as the game runs them, except that a scene load the game asked for is given its
// parse before the next frame, and background work its answer: the swap then always
// comes at the end of the first frame after the request, as for `load`, and the answer
// at the start of the first frame after the work began, so a run repeats exactly however
// fast the machine.
void runSettledFrames(StepContext& ctx, std::int64_t count) {
    Runtime& runtime = ctx.runtime;
    for (std::int64_t i = 0; i < count && !runtime.quitRequested(); ++i) {
        if (runtime.scenes().loading()) runtime.scenes().waitForParse(kLoadPatience);
        settleBackgroundWork(runtime);
        runtime.frame(ctx.frameSeconds);
    }
}

StepOutcome runStep(StepContext& ctx, const step::Frames& s) {
    runSettledFrames(ctx, s.count);
    return StepOutcome::done(std::to_string(s.count) + (s.count == 1 ? " frame" : " frames") + ", " +
                             clock(ctx.runtime));
}

StepOutcome runStep(StepContext& ctx, const step::Seconds& s) {
    const std::int64_t before = ctx.runtime.time().frameCount();
    runSettledFrames(ctx, static_cast<std::int64_t>(std::ceil(s.seconds / ctx.frameSeconds - 1e-9)));
    const std::int64_t frames = ctx.runtime.time().frameCount() - before;
    return StepOutcome::done(number(s.seconds) + " s of real time in " + std::to_string(frames) +
                             " frames, " + clock(ctx.runtime));
}

StepOutcome runStep(StepContext& ctx, const step::TimeScale& s) {
    if (!ctx.runtime.setTimeScale(s.scale)) return StepOutcome::failed(ctx.log.last());
    return StepOutcome::done("time scale " + number(s.scale));
}

bool countHolds(const step::Count& count, std::int64_t seen) {
    switch (count.compare) {
        case step::Count::Compare::Exactly:
            return seen == count.times;
        case step::Count::Compare::AtLeast:
            return seen >= count.times;
        case step::Count::Compare::AtMost:
            return seen <= count.times;
    }
    return false;
}

std::string describeCount(const step::Count& count) {
    const char* how = count.compare == step::Count::Compare::Exactly   ? "exactly "
                      : count.compare == step::Count::Compare::AtLeast ? "at least "
                                                                       : "at most ";
    return how + std::to_string(count.times);
}

namespace {

// The newest line that holds the fragment (the one worth showing), and how many do.
struct LogMatches {
    std::string newest;
    std::int64_t count = 0;
};

LogMatches findLogged(Runtime& runtime, const std::string& fragment) {
    LogMatches found;
    for (const LogEntry& entry : runtime.log().captured()) {
        if (entry.text.find(fragment) == std::string::npos) continue;
        found.newest = entry.text;
        ++found.count;
    }
    return found;
}

}  // namespace

StepOutcome runStep(StepContext& ctx, const step::ExpectLog& s) {
    const LogMatches found = findLogged(ctx.runtime, s.fragment);
    if (s.count) {
        std::string seen =
            (found.count == 1 ? "1 line contains \"" : std::to_string(found.count) + " lines contain \"") +
            s.fragment + "\"";
        const bool held = countHolds(*s.count, found.count);
        if (!held) seen += "; expected " + describeCount(*s.count);
        if (found.count > 0) seen += "; the newest: " + found.newest;
        return StepOutcome::check(held, seen);
    }
    const bool logged = found.count > 0;
    return StepOutcome::check(logged == s.present, logged ? "logged: " + found.newest
                                                          : "no log line contains \"" + s.fragment + "\"");
}

StepOutcome runStep(StepContext& ctx, const step::WaitUntilLog& s) {
    Runtime& runtime = ctx.runtime;
    const auto limit = static_cast<std::int64_t>(std::ceil(s.timeout / ctx.frameSeconds - 1e-9));
    for (std::int64_t frames = 0;; ++frames) {
        // Looked for in place each frame; the line itself is copied out once it is there.
        if (runtime.log().contains(s.fragment))
            return StepOutcome::done("logged after " + std::to_string(frames) +
                                     (frames == 1 ? " frame: " : " frames: ") +
                                     findLogged(runtime, s.fragment).newest);
        if (frames == limit || runtime.quitRequested())
            return StepOutcome::failed("no log line contains \"" + s.fragment + "\" after " +
                                       number(s.timeout) + " s (" + std::to_string(frames) + " frames), " +
                                       clock(runtime));
        runSettledFrames(ctx, 1);
    }
}

StepOutcome runStep(StepContext& ctx, const step::ExpectScene& s) {
    SceneManager& scenes = ctx.runtime.scenes();
    const Scene* active = scenes.active();
    const bool held = active && active->buildIndex() == s.buildIndex;
    std::string seen = active ? describeScene(*active) + " is active" : "no scene is loaded";
    if (scenes.loading()) seen += " (a load is still in progress)";
    return StepOutcome::check(held, seen);
}

}  // namespace kerbside
