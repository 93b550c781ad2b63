// The driving town as the player hears it, rendered into a WAV device and measured:
// the engine's note rises with the revs, the examiner's buzzer sounds on a fine, and
// the sound setting's pause silences everything.

#include "engine/audio/audio.h"
#include "engine/vehicle/vehicle_camera.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_engine_sound.h"
#include "support/spectrum.h"
#include "town/town_scene.h"

namespace kerbside::testing {
namespace {

class TownSound : public TownSceneTest {
  protected:
    TownSound() {
        EXPECT_TRUE(installClipCatalogue(runtime, contentDir() / "audio/clips.json"));
        auto wav = std::make_unique<WavFileBackend>();
        device = wav.get();
        runtime.service<AudioSystem>().setDevice(std::move(wav));
    }

    // Only `keep` is heard: the music, the traffic and the rest are muted.
    void hearOnly(const AudioSource* keep) {
        for (AudioSource* s : runtime.activeScene()->findObjectsOfType<AudioSource>(true))
            s->mute = s != keep;
    }
    std::size_t now() const { return device->samples().size() / 2; }
    // The left channel from frame `from` to now.
    std::vector<float> since(std::size_t from) const { return channel(device->samples(), from, now()); }

    WavFileBackend* device = nullptr;
};

TEST_F(TownSound, TheEnginesNoteRisesWithTheRevsTheBuzzerSoundsOnAFineAndThePauseSilencesIt) {
    MyGameManager& m = load(kBuilds[0], 0);
    simulate(1);
    m.EngineStartFunction();
    VehicleController& car = *m.PlayerCarScript;
    AudioSource* engine = m.PlayerCar->getComponent<AudioSource>();
    ASSERT_TRUE(engine);
    ASSERT_TRUE(m.PlayerCar->getComponent<VehicleEngineSound>());
    EXPECT_TRUE(engine->isPlaying()) << "the engine's note plays while it runs";
    hearOnly(engine);

    // The note at a rev level: its strongest tone, and the revs it was heard at.
    auto measure = [&](double seconds) {
        simulate(0.3);  // settle
        const std::size_t from = now();
        double rpm = 0;
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            this->frames(1);
            rpm += car.rpm() / frames;
        }
        return std::pair{dominantHz(since(from), 15, 400, 0.5), rpm};
    };
    const auto [idleHz, idleRpm] = measure(0.5);
    car.SetThrottle(1);
    simulate(1.5);
    const auto [pulledHz, pulledRpm] = measure(0.4);
    car.SetThrottle(0);
    // Kept in the test report (--gtest_output=xml) for whoever tunes the note.
    RecordProperty("idle", std::to_string(idleRpm) + " rpm, " + std::to_string(idleHz) + " Hz");
    RecordProperty("pulling", std::to_string(pulledRpm) + " rpm, " + std::to_string(pulledHz) + " Hz");
    ASSERT_GT(pulledRpm, idleRpm * 1.5) << "the test needs the revs to rise";
    EXPECT_GT(pulledHz, idleHz * 1.4);
    // The clip fires 50 times a second at 1500 rpm: the note follows the revs.
    EXPECT_NEAR(idleHz, idleRpm / 1500 * 50, idleRpm / 1500 * 50 * 0.08);
    EXPECT_NEAR(pulledHz, pulledRpm / 1500 * 50, pulledRpm / 1500 * 50 * 0.08);
    EXPECT_GT(engine->lowPassHz, 1200) << "and brightens with them";

    // A red light: the buzzer, through the chase camera's source.
    AudioSource* camera = m.CarCamObj->gameObject().getComponent<AudioSource>();
    hearOnly(camera);
    simulate(0.3);
    std::size_t from = now();
    simulate(0.3);
    EXPECT_LT(rms(since(from)), 1e-4) << "quiet before the fine";
    runtime.service<AudioSystem>().clearPlayed();
    m.RedLightFunc();
    from = now();
    simulate(0.5);
    const std::vector<float> buzz = since(from);
    EXPECT_TRUE(runtime.service<AudioSystem>().wasPlayed("ui/buzzer"));
    EXPECT_GT(rms(buzz), 0.1) << "the buzzer is heard";
    EXPECT_NEAR(dominantHz(buzz, 60, 400, 0.5), 140, 4);

    // Every source heard again, then the sound switched off in the settings.
    for (AudioSource* s : runtime.activeScene()->findObjectsOfType<AudioSource>(true)) s->mute = false;
    m.Music->play();
    simulate(0.5);
    from = now();
    simulate(0.5);
    EXPECT_GT(rms(since(from)), 0.01) << "music and engine";
    EXPECT_LT(peak(device->samples()), 1.0f) << "never clipped";
    m.SfxOff();
    ASSERT_TRUE(runtime.service<AudioSystem>().paused());
    from = now();
    m.Horn();
    simulate(1.0);
    EXPECT_EQ(peak(since(from)), 0.0f) << "with the sound off, nothing at all";
    m.SfxOn();
    from = now();
    simulate(0.5);
    EXPECT_GT(rms(since(from)), 0.01) << "and it comes back";
}

}  // namespace
}  // namespace kerbside::testing
