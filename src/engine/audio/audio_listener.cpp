/*
 * Keeps the audio system's list of listeners in step with this component being enabled or
 * disabled.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"

namespace kerbside {

void AudioListener::onEnable() {
    runtime().service<AudioSystem>().addListener(handle());
}
void AudioListener::onDisable() {
    runtime().service<AudioSystem>().removeListener(handle());
}

}  // namespace kerbside
