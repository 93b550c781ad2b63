// The engine's note: pitch from the revs, loudness from the throttle, brightness from
// the revs; it plays while the engine runs and stops with it.

#include "engine/audio/audio.h"
#include "vehicle_fixture.h"

namespace kerbside::testing {
namespace {

TEST(EngineNote, PitchFollowsTheRevsLoudnessTheThrottleAndBrightnessTheRevs) {
    VehicleEngineSound sound;  // clip made at 1500 rpm; 0.45 .. 0.9; 1.2 kHz .. 9 kHz
    struct Case {
        float rpm, throttle, pitch, volume, lowPassHz;
    };
    // Pitch is rpm / 1500, and volume runs from 0.45 to 0.9 with the throttle, so half throttle
    // gives 0.675. The low-pass climbs by ratio: 9000 / 1200 is 7.5, raised to rpm / redline. At
    // 1500 rpm of 6200 that is 7.5 to the power 0.242, about 1.63, or roughly 1950 Hz. Pitch is
    // not held at the redline: 9000 rpm still gives 6.
    const Case cases[] = {
        {1500, 0, 1.0f, 0.45f, 1200 * std::pow(7.5f, 1500.0f / 6200)},
        {850, 0, 850.0f / 1500, 0.45f, 1200 * std::pow(7.5f, 850.0f / 6200)},
        {6200, 1, 6200.0f / 1500, 0.9f, 9000},
        {9000, 0.5f, 6.0f, 0.675f, 9000},    // past the redline: brightness stays at its top
        {0, 0, 1.0f / 16, 0.45f, 1200},      // a stalled engine: the lowest pitch, never 0
        {NAN, NAN, 1.0f / 16, 0.45f, 1200},  // nonsense in, something playable out
    };
    for (const Case& c : cases) {
        // Names the rpm of the failing row, since the rows share the same three checks.
        SCOPED_TRACE(c.rpm);
        const auto n = sound.noteFor(c.rpm, c.throttle, 6200);
        EXPECT_NEAR(n.pitch, c.pitch, 1e-4);
        EXPECT_NEAR(n.volume, c.volume, 1e-4);
        EXPECT_NEAR(n.lowPassHz, c.lowPassHz, 1);
    }
}

TEST_F(VehicleTest, TheNotePlaysWhileTheEngineRunsAndFollowsItsRevs) {
    road();
    VehicleController& car = hatchback();
    auto& source = car.gameObject().addComponent<AudioSource>();
    // The source must not start by itself, so that isPlaying() below shows the engine sound
    // started it.
    source.playOnAwake = false;
    source.clip = runtime.assets().get<AudioClip>("car/engine");
    car.gameObject().addComponent<VehicleEngineSound>();
    frames(2);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_TRUE(source.loop);
    EXPECT_NEAR(source.pitch(), car.rpm() / 1500, 1e-3);
    const float idlePitch = source.pitch();
    car.release();
    car.SetThrottle(1);
    simulate(1.5);
    EXPECT_GT(source.pitch(), idlePitch * 1.5f);
    // The revs are changing now, so the pitch set in the last frame may differ slightly from
    // rpm(). The margin of 0.05 is 75 rpm at a base of 1500.
    EXPECT_NEAR(source.pitch(), car.rpm() / 1500, 0.05);
    EXPECT_GT(source.volume(), 0.8f);
    car.EngineOff();
    frames(1);
    EXPECT_FALSE(source.isPlaying());
    car.EngineOn();
    frames(1);
    EXPECT_TRUE(source.isPlaying());
}

}  // namespace
}  // namespace kerbside::testing

namespace kerbside::testing {
namespace {

TEST(TyreSqueal, GrowsWithTheSidewaysSpeedFromWhereTheTyresLetGo) {
    VehicleTyreSound tyres;  // from 2.5 m/s, full at 7
    // Only the first row needs to name std::pair, because the list's element type is deduced from
    // it. The middle rows are (4.75 - 2.5) / (7 - 2.5) = 0.5; the sign of the speed is ignored,
    // and NaN gives silence.
    for (const auto& [speed, amount] : {std::pair{0.0f, 0.0f},
                                        {2.5f, 0.0f},
                                        {4.75f, 0.5f},
                                        {-4.75f, 0.5f},
                                        {7.0f, 1.0f},
                                        {30.0f, 1.0f},
                                        {NAN, 0.0f}})
        EXPECT_NEAR(tyres.squealFor(speed), amount, 1e-5) << speed;
}

TEST_F(VehicleTest, TheTyresSquealWhileTheCarSlidesSidewaysAndFallQuietAfter) {
    road();
    VehicleController& car = hatchback();
    // The sound sits on a child object while the Rigidbody is on the car, so the component has to
    // find its car from below.
    SceneObject& child = scene.createObject("Tyres", &car.gameObject());
    auto& squeal = child.addComponent<AudioSource>();
    squeal.playOnAwake = false;
    squeal.clip = runtime.assets().get<AudioClip>("car/tyre_squeal");
    child.addComponent<VehicleTyreSound>();
    car.release();
    simulate(0.5);  // settled on its wheels
    EXPECT_FALSE(squeal.isPlaying()) << "standing still";
    auto* body = car.gameObject().getComponent<Rigidbody>();
    // A slide of 6 m/s is worth (6 - 2.5) / 4.5, about 0.78. The check for more than 0.6 leaves
    // room for the tyres to slow the slide within the frame.
    body->setVelocity(car.gameObject().transform().right() * 6.0f);
    frames(1);
    EXPECT_TRUE(squeal.isPlaying());
    EXPECT_GT(squeal.volume(), 0.6f);
    body->setVelocity({0, 0, 0});
    frames(2);
    EXPECT_TRUE(squeal.isPlaying()) << "a moment's grace, so that a wobble does not stutter";
    // The grace has to last longer than the two frames above but be over after this further 0.3 s.
    simulate(0.3);
    EXPECT_FALSE(squeal.isPlaying());
}

}  // namespace
}  // namespace kerbside::testing
