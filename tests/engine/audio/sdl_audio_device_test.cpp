// The sound card through SDL2: with SDL's dummy driver its own thread calls back and
// the mixer fills each block while the game plays sounds; with no device at all the
// game says so once and goes on silently.

#include <cstdlib>
#include <thread>

#include "engine/audio/audio.h"
#include "support/headless.h"

namespace kerbside::testing {
namespace {

class SdlDeviceTest : public HeadlessTest {
  protected:
    void useDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    AudioSystem& audio() { return runtime.service<AudioSystem>(); }
};

TEST_F(SdlDeviceTest, TheDevicesThreadRendersTheMixerWhileTheGamePlays) {
    useDriver("dummy");
    ASSERT_TRUE(AudioDevice::open(runtime));
    EXPECT_TRUE(logged("Audio: sound on, 48000 Hz stereo"));
    auto* device = dynamic_cast<SdlAudioDevice*>(audio().device());
    ASSERT_TRUE(device);

    auto clip = runtime.assets().get<AudioClip>("hum");
    clip->setSynth(0.5, [] { return AudioClip::Samples(24000, 0.25f); });
    auto& source = scene.createObject("Speaker").addComponent<AudioSource>();
    source.playOnAwake = false;
    source.clip = clip;
    source.loop = true;
    source.play();
    // The game goes on on this thread while SDL's pulls blocks: wait until it has
    // rendered a second of sound (a dummy device runs at the sound's own pace).
    const std::uint64_t start = device->mixer().renderedFrames();
    for (int frame = 0; device->mixer().renderedFrames() < start + 48000; ++frame) {
        source.setVolume(frame % 2 ? 0.5f : 1.0f);
        if (frame % 30 == 0) source.playOneShot(clip, 0.5f);
        audio().setPaused(frame % 100 == 50);
        frames(1);
        std::this_thread::yield();
    }
    EXPECT_TRUE(device->mixer().sounding(MixerBackend::idOf(source.handle())));
    audio().setDevice(nullptr);  // closes the device: its thread has stopped
}

TEST_F(SdlDeviceTest, WithNoDeviceTheGameSaysSoOnceAndGoesOnSilently) {
    useDriver("no-such-driver");
    EXPECT_FALSE(AudioDevice::open(runtime));
    EXPECT_FALSE(AudioDevice::open(runtime));
    EXPECT_EQ(runtime.log().count("Audio: no sound device"), 1u);
    EXPECT_FALSE(audio().device());
    auto& source = scene.createObject("Horn").addComponent<AudioSource>();
    source.playOnAwake = false;
    source.clip = runtime.assets().get<AudioClip>("car/horn");
    source.play();
    simulate(0.5);
    EXPECT_TRUE(audio().wasPlayed("car/horn")) << "the recording backend still hears it";
}

}  // namespace
}  // namespace kerbside::testing
