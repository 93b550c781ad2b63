#include "engine/audio/sdl_audio_device.h"

#include <SDL.h>

#include "engine/audio/audio_system.h"
#include "engine/audio/clip_catalogue.h"
#include "engine/core/runtime.h"

namespace kerbside {

namespace {

// Runs on SDL's audio thread.
void fill(void* userdata, Uint8* stream, int bytes) {
    auto* mixer = static_cast<Mixer*>(userdata);
    const auto frames = static_cast<std::size_t>(bytes > 0 ? bytes : 0) / (sizeof(float) * Mixer::kChannels);
    mixer->render(reinterpret_cast<float*>(stream), frames);
}

// Whether the program has already been told there is no sound, once per run.
struct NoSoundNotice {
    bool told = false;
};

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    SDL_AudioSpec want{};
    want.freq = Mixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::kChannels;
    want.samples = 512;  // about 11 ms a block
    want.callback = fill;
    want.userdata = device->mixer_.get();
    SDL_AudioSpec have{};
    // SDL converts to what the card takes: the mixer always sees its own format.
    device->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device->device_ == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->blockFrames_ = have.samples;
    SDL_PauseAudioDevice(device->device_, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ == 0) return;
    // Closing waits for a callback in progress, so the mixer outlives every use of it.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDevice::open(Runtime& runtime) {
    std::string error;
    auto device = SdlAudioDevice::open(error);
    if (!device) {
        NoSoundNotice& notice = runtime.service<NoSoundNotice>();
        if (!notice.told)
            runtime.log().warning("Audio: no sound device (" + error + "); the game goes on silently");
        notice.told = true;
        return false;
    }
    runtime.log().log("Audio: sound on, " + std::to_string(Mixer::kSampleRate) + " Hz stereo, blocks of " +
                      std::to_string(device->blockFrames()) + " frames");
    if (const auto* catalogue = runtime.findService<ClipCatalogue>())
        catalogue->synthesiseAll(runtime.assets());
    runtime.service<AudioSystem>().setDevice(std::move(device));
    return true;
}

}  // namespace kerbside
