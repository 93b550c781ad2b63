// The scenario commands that go through the engine's services: the pretended device,
// the UI's buttons and the sounds the audio system recorded.

#include <algorithm>

#include "app/scenario_steps.h"
#include "app/step_log.h"
#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform_service.h"
#include "engine/ui/button.h"

namespace kerbside {

namespace {

// "click, horn": each clip once, in the order first heard.
std::string clipList(const std::deque<Sound>& sounds) {
    std::vector<std::string> names;
    for (const Sound& sound : sounds)
        if (std::find(names.begin(), names.end(), sound.clipName()) == names.end())
            names.push_back(sound.clipName());
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
}

}  // namespace

StepOutcome runStep(StepContext& ctx, const step::Press& s) {
    SceneObject* object = findObject(ctx.runtime, s.object);
    if (!object) return StepOutcome::failed(notFound(ctx.runtime, s.object));
    Button* button = object->getComponent<Button>();
    if (!button) return StepOutcome::failed(object->path() + " has no Button");
    // The player's press on a widget that ignores it is no failure of the script: what
    // it did not do is for the expects that follow.
    if (!object->activeInHierarchy()) return StepOutcome::done("ignored: " + object->path() + " is inactive");
    if (!button->isInteractable())
        return StepOutcome::done("ignored: the Button on " + object->path() +
                                 " is not interactable or switched off");
    // The game's own error lines (its advert diagnostics log at error level) are shown
    // under the step; only a binding that could not run fails it.
    if (!button->press())
        return StepOutcome::failed("pressed " + object->path() + ", but: " + ctx.log.lastError());
    return StepOutcome::done("pressed " + object->path());
}

StepOutcome runStep(StepContext& ctx, const step::ExpectSound& s) {
    const AudioSystem& audio = ctx.runtime.service<AudioSystem>();
    if (s.count) {
        const auto heard =
            static_cast<std::int64_t>(std::count_if(audio.played().begin(), audio.played().end(),
                                                    [&](const Sound& d) { return d.clipName() == s.clip; }));
        const bool held = countHolds(*s.count, heard);
        std::string seen = "\"" + s.clip + "\" was played " +
                           (heard == 1 ? std::string("once") : std::to_string(heard) + " times");
        if (!held) seen += "; expected " + describeCount(*s.count);
        return StepOutcome::check(held, seen);
    }
    const bool heard = audio.wasPlayed(s.clip);
    const std::string played = clipList(audio.played());
    std::string seen = "\"" + s.clip + "\" " + (heard ? "was played" : "was not played") +
                       "; played so far: " + (played.empty() ? "nothing" : played);
    const auto& dropped = audio.suppressed();
    if (!heard &&
        std::any_of(dropped.begin(), dropped.end(), [&](const Sound& d) { return d.clipName() == s.clip; }))
        seen += " (it started during the audio pause, so nobody heard it)";
    return StepOutcome::check(heard == s.heard, seen);
}

StepOutcome runStep(StepContext& ctx, const step::DeviceMemory& s) {
    Platform& platform = ctx.runtime.service<Platform>();
    if (!platform.pretendMemoryMB(s.megabytes)) return StepOutcome::failed(ctx.log.last());
    return StepOutcome::done("the device reports " + std::to_string(platform.systemMemoryMB()) +
                             " MB of memory");
}

StepOutcome runStep(StepContext& ctx, const step::DevicePlatform& s) {
    Platform& platform = ctx.runtime.service<Platform>();
    platform.pretendPlatform(s.platform);
    return StepOutcome::done("the game runs as on " + std::string(runtimePlatformName(platform.platform())));
}

}  // namespace kerbside
