// Sources, one-shots, the global pause and what the recording backend heard.

#include "engine/audio/audio.h"
#include "engine/engine.h"
#include "engine/scene/scene_loader.h"
#include "support/headless.h"

namespace kerbside::testing {
namespace {

using ::testing::IsEmpty;
using ::testing::SizeIs;

// Drives audio sources on a headless runtime and reads back what the audio system recorded, since
// no sound has to come out for a test to judge it. Playing adds an entry to played(), or to
// suppressed() when a sound is lost to the global pause, and simulate() moves the clock that ends
// clips. The fixture's one source carries the horn clip and does not start by itself, so a
// recorded sound comes from the test's own calls.
class AudioTest : public HeadlessTest {
  protected:
    // The source is added to the camera object, so camera must stay declared before source:
    // members are initialised in the order of their declaration, not in that of this list.
    AudioTest() : camera(scene.createObject("CarCamObj")), source(camera.addComponent<AudioSource>()) {
        source.playOnAwake = false;
        source.clip = clip("horn");
    }
    // Asking twice for one name gives the same clip, so a length set through this helper also
    // applies to the clip the source already holds.
    std::shared_ptr<AudioClip> clip(const char* name) { return runtime.assets().get<AudioClip>(name); }
    AudioSystem& audio() { return runtime.service<AudioSystem>(); }

    SceneObject& camera;
    AudioSource& source;
};

TEST_F(AudioTest, PlayIsRecordedWithClipSourceVolumeAndGameTime) {
    runtime.setTimeScale(0.5);
    simulate(1);
    source.setVolume(0.8f);
    source.play();
    ASSERT_THAT(audio().played(), SizeIs(1));
    const Sound& heard = audio().played().front();
    EXPECT_EQ(heard.clipName(), "horn");
    EXPECT_EQ(heard.sourcePath, "/CarCamObj");
    EXPECT_FALSE(heard.oneShot);
    EXPECT_FLOAT_EQ(heard.volume, 0.8f);
    EXPECT_NEAR(heard.time, 0.5, 1e-6) << "game time, which the time scale slows";
    EXPECT_TRUE(audio().wasPlayed("horn"));
    EXPECT_FALSE(audio().wasPlayed("buzzer"));
}

// The recorded volume is the source's volume times the scale: 0.5 * 0.5 = 0.25, then 0.5 * 1 =
// 0.5.
TEST_F(AudioTest, OneShotsAreRecordedEachTimeAtTheScaledVolume) {
    source.setVolume(0.5f);
    source.playOneShot(clip("click"), 0.5f);
    source.playOneShot(clip("click"), 4);  // the scale is clamped to 1
    EXPECT_EQ(audio().countPlayed("click"), 2u);
    EXPECT_TRUE(audio().played().front().oneShot);
    EXPECT_FLOAT_EQ(audio().played()[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(audio().played()[1].volume, 0.5f);
    EXPECT_FALSE(source.isPlaying()) << "one-shots are not the source's own clip";
    audio().clearPlayed();
    EXPECT_THAT(audio().played(), IsEmpty());
}

// With a length of 2 seconds the clip still plays at 1.9 and has ended at 2.1. With loop set the
// length no longer ends it, and only stop() does.
TEST_F(AudioTest, ALoopingSourceStaysPlayingAndAClipEndsAfterItsLength) {
    clip("horn")->setLength(2);
    source.play();
    simulate(1.9);
    EXPECT_TRUE(source.isPlaying());
    simulate(0.2);
    EXPECT_FALSE(source.isPlaying());

    source.loop = true;
    source.play();
    simulate(60);
    EXPECT_TRUE(source.isPlaying());
    source.stop();
    EXPECT_FALSE(source.isPlaying());
}

// A sound that does not loop is dropped, not postponed. Both are listed as suppressed in the order
// they were asked for, and the second of simulated time after the pause shows that they do not
// turn up late.
TEST_F(AudioTest, SoundsStartedDuringThePauseAreNotHeardEvenAfterIt) {
    audio().setPaused(true);
    source.play();
    source.playOneShot(clip("click"));
    EXPECT_FALSE(source.isPlaying());
    audio().setPaused(false);
    simulate(1);
    EXPECT_THAT(audio().played(), IsEmpty());
    ASSERT_THAT(audio().suppressed(), SizeIs(2));
    EXPECT_EQ(audio().suppressed()[1].clipName(), "click");

    source.play();
    EXPECT_TRUE(audio().wasPlayed("horn")) << "heard again once the pause is off";
}

// Unlike a single sound, a loop waits for the pause to lift. Game time runs on meanwhile, so it is
// recorded at 2 seconds, when it is first heard, and not at 0, when play() was called.
TEST_F(AudioTest, ALoopStartedDuringThePauseIsHeardWhenThePauseLifts) {
    source.clip = clip("music");
    source.loop = true;
    audio().setPaused(true);
    source.play();
    EXPECT_TRUE(source.isPlaying()) << "waiting, as a paused source does";
    simulate(2);
    EXPECT_FALSE(audio().wasPlayed("music"));
    audio().setPaused(false);
    ASSERT_TRUE(audio().wasPlayed("music"));
    EXPECT_NEAR(audio().played().front().time, 2, 1e-6);

    // Stopped while waiting: nothing is heard when the pause lifts.
    audio().clearPlayed();
    // The list was cleared just before, as the music heard in the first half would otherwise still
    // be found by wasPlayed().
    audio().setPaused(true);
    source.play();
    source.stop();
    audio().setPaused(false);
    EXPECT_FALSE(audio().wasPlayed("music"));
}

// Only unpaused time counts towards the clip's one second: 0.5 + 0.4 = 0.9 leaves it playing, and
// 0.2 more ends it. The 10 seconds under the pause add nothing.
TEST_F(AudioTest, ThePauseStopsTheClockOfWhatPlays) {
    source.play();  // one second long
    simulate(0.5);
    audio().setPaused(true);
    simulate(10);
    EXPECT_TRUE(source.isPlaying());
    audio().setPaused(false);
    simulate(0.4);
    EXPECT_TRUE(source.isPlaying());
    simulate(0.2);
    EXPECT_FALSE(source.isPlaying());
}

// Muting differs from the pause: the source counts as playing, yet nothing is recorded as heard.
TEST_F(AudioTest, AMutedSourcePlaysUnheard) {
    source.mute = true;
    source.play();
    source.playOneShot(clip("click"));
    EXPECT_TRUE(source.isPlaying());
    EXPECT_THAT(audio().played(), IsEmpty());
}

TEST_F(AudioTest, PlayWithoutAClipOrOnAHiddenSourceWarnsAndDoesNothing) {
    source.clip = nullptr;
    source.play();
    EXPECT_TRUE(logged("AudioSource on /CarCamObj: Play ignored: there is no clip"));
    // The clip is put back so that the next refusal can only be due to the hidden object.
    source.clip = clip("horn");
    camera.setActive(false);
    source.play();
    source.playOneShot(clip("click"));
    EXPECT_TRUE(
        logged("AudioSource on /CarCamObj: PlayOneShot ignored: the source is inactive or switched off"));
    EXPECT_THAT(audio().played(), IsEmpty());
}

TEST_F(AudioTest, PlayOnAwakePlaysEachTimeTheSourceIsShownAndHidingStopsIt) {
    SceneObject& music = scene.createObject("Music");
    // Hidden before the source is added, so that the clip and loop are in place by the time it is
    // first shown.
    music.setActive(false);
    auto& player = music.addComponent<AudioSource>();
    player.clip = clip("theme");
    player.loop = true;
    EXPECT_FALSE(audio().wasPlayed("theme"));
    music.setActive(true);
    EXPECT_TRUE(player.isPlaying());
    music.setActive(false);
    EXPECT_FALSE(player.isPlaying());
    music.setActive(true);
    EXPECT_EQ(audio().countPlayed("theme"), 2u);
}

TEST_F(AudioTest, VolumeStaysWithinZeroAndOne) {
    // The value 0.3 comes last on purpose: the refused NaN below must leave exactly that volume in
    // place.
    for (const auto& [given, expected] : {std::pair{1.5f, 1.0f}, {-1.0f, 0.0f}, {0.3f, 0.3f}}) {
        source.setVolume(given);
        EXPECT_FLOAT_EQ(source.volume(), expected);
    }
    source.setVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(source.volume(), 0.3f);
    EXPECT_TRUE(logged("AudioSource on /CarCamObj: volume refused"));
}

// Loading the scene is enough to start the theme, while the click waits because its file switches
// playOnAwake off. The operations are then called by name, as a button's binding does.
TEST(AudioSceneTest, ASourceFromASceneFilePlaysOnAwakeAndByOperation) {
    Engine engine;
    Runtime& runtime = engine.runtime();
    const ParseResult parsed = parseSceneText(R"({"format": "kerbside-scene/1", "objects": [
        {"name": "Music", "components": [{"type": "AudioSource",
            "fields": {"clip": "clip:theme", "volume": 0.5, "loop": true}}]},
        {"name": "Effects", "components": [{"type": "AudioSource",
            "fields": {"clip": "clip:click", "playOnAwake": false, "mute": false}}]}]})",
                                              "menu.json", runtime.types());
    ASSERT_TRUE(parsed.document) << parsed.error;
    std::string error;
    ASSERT_TRUE(runtime.scenes().loadDocument(*parsed.document, 0, error)) << error;
    AudioSystem& audio = runtime.service<AudioSystem>();
    ASSERT_EQ(audio.played().size(), 1u);
    EXPECT_EQ(audio.played().front().clipName(), "theme");
    EXPECT_FLOAT_EQ(audio.played().front().volume, 0.5f);

    auto& effects = *runtime.scenes().find("Effects")->getComponent<AudioSource>();
    EXPECT_TRUE(callOperation(effects, "Play"));
    EXPECT_TRUE(audio.wasPlayed("click"));
    EXPECT_TRUE(callOperation(effects, "Stop"));
    EXPECT_FALSE(effects.isPlaying());
}

// A device that sees what the recording backend sees.
class CountingDevice final : public AudioBackend {
  public:
    // The audio system takes ownership of the device, so the count is kept in a variable of the
    // test, which can read it without reaching the device again.
    explicit CountingDevice(int& events) : events_(events) {}
    void play(const Sound&) override { ++events_; }
    void oneShot(const Sound&) override { ++events_; }
    void stop(const Handle<Component>&) override {}
    void pause(bool) override {}

  private:
    int& events_;
};

// The play() before the pause reaches the device and the one-shot during it does not, which leaves
// one event.
TEST_F(AudioTest, ADeviceHearsWhatIsHeardAndNothingDuringThePause) {
    int events = 0;
    audio().setDevice(std::make_unique<CountingDevice>(events));
    source.play();
    audio().setPaused(true);
    source.playOneShot(clip("click"));
    EXPECT_EQ(events, 1);
}

// Zero is accepted as a length; a negative number or NaN is refused and reported through the
// return value.
TEST(AudioClipTest, RefusesALengthThatIsNotATime) {
    AudioClip clip;
    EXPECT_FALSE(clip.setLength(-1));
    EXPECT_FALSE(clip.setLength(NAN));
    EXPECT_TRUE(clip.setLength(0));
    EXPECT_EQ(clip.length(), 0);
}

}  // namespace
}  // namespace kerbside::testing
