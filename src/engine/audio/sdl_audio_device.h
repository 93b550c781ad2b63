#pragma once
// The sound card, through SDL2's audio: the device's own thread calls back for each
// block and the game's mixer fills it (mixer.h: one short lock, nothing allocated).
//
// AudioDevice::open(runtime) is the one call the windowed program makes, once, after
// its window is up: it opens the default output device, synthesises every clip of the
// installed catalogue up front (so no clip is first made during play) and makes the
// device the audio system's. With no device (no sound card, no audio server) it says
// so once in the log and the game goes on silently; it returns whether sound is on.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/mixer_backend.h"

namespace kerbside {

class Runtime;

class SdlAudioDevice final : public MixerBackend {
  public:
    // Null, with `error` set, when no device opens.
    static std::unique_ptr<SdlAudioDevice> open(std::string& error);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // The device's block, in frames, as SDL gave it.
    int blockFrames() const { return blockFrames_; }

  private:
    SdlAudioDevice() = default;
    std::uint32_t device_ = 0;
    int blockFrames_ = 0;
};

struct AudioDevice {
    static bool open(Runtime& runtime);
};

}  // namespace kerbside
