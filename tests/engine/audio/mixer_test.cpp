// The game's mixer on its own (pitch, loops, one-shots, 3D place, the hold, the
// limiter, a mixer fed from another thread), and through the audio system into a WAV
// file: the pause and the advert mute silence it, each frame renders its real time.

#include <atomic>
#include <filesystem>
#include <thread>

#include <unistd.h>

#include "engine/audio/audio.h"
#include "support/headless.h"
#include "support/spectrum.h"

namespace kerbside::testing {
namespace {

// Plays generated tones through a mixer and judges the interleaved stereo output by RMS, peak and
// frequency. Most expectations follow from a sine of amplitude 0.5, whose RMS is about 0.354. The
// first tests call the mixer directly, changing voices between renders, and one renders on a
// second thread while voices change. The last two go through an AudioSource, the audio system and
// a WAV backend, where simulated frames drive the rendering and the tests measure the newest part
// of what has accumulated.
constexpr std::size_t kRate = 48000;

// The tones used as loops here hold a whole number of cycles, such as 220 Hz for 0.5 s, which is
// 110. A fractional count would jump at the join and spread energy into other frequencies.
std::shared_ptr<const AudioClip::Samples> tone(double hz, double seconds, float level = 0.5f) {
    auto s = std::make_shared<AudioClip::Samples>(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < s->size(); ++i)
        (*s)[i] = level * static_cast<float>(std::sin(2 * M_PI * hz * static_cast<double>(i) / kRate));
    return s;
}

// Offsets count floats, two per frame, so a step of 1024 is 512 frames. For 0.1 s there are 9600
// floats: nine full blocks, then a last one of 192 frames.
std::vector<float> render(Mixer& mixer, double seconds) {
    std::vector<float> out(static_cast<std::size_t>(seconds * kRate) * 2);
    // In device-sized blocks, as the sound card asks.
    for (std::size_t at = 0; at < out.size(); at += 1024)
        mixer.render(out.data() + at, std::min<std::size_t>(512, (out.size() - at) / 2));
    return out;
}

TEST(MixerTest, PitchScalesTheFrequencyAndALoopGoesOnWhileAClipEnds) {
    Mixer mixer;
    SourceControl c;
    mixer.play(1, tone(220, 0.5), /*loop=*/true, 1, c);
    // The same control object is changed after the first play, yet voice 1 is expected to stay at
    // 220 Hz.
    c.pitch = 2;
    mixer.play(2, tone(300, 0.5), /*loop=*/false, 1, c);
    const std::vector<float> out = render(mixer, 1.0);
    // At twice the rate the 0.5 s clip lasts 0.25 s, which is 12000 frames, so this window holds
    // both voices for its whole length.
    const auto first = channel(out, 0, 12000);
    EXPECT_NEAR(dominantHz(first, 500, 700), 600, 2) << "300 Hz played at twice the rate";
    EXPECT_NEAR(dominantHz(first, 100, 400), 220, 2);
    const auto later = channel(out, 24000, 48000);
    EXPECT_NEAR(dominantHz(later, 100, 700), 220, 2) << "the short clip has ended, the loop goes on";
    EXPECT_LT(powerAt(later, 600), powerAt(later, 220) * 1e-4);
    EXPECT_TRUE(mixer.sounding(1));
    EXPECT_FALSE(mixer.sounding(2));
    EXPECT_EQ(mixer.voiceCount(), 1u);
}

TEST(MixerTest, PlayReplacesTheSourcesClipOneShotsPlayOverItAndStopEndsAll) {
    Mixer mixer;
    SourceControl c;
    mixer.play(1, tone(200, 1), true, 1, c);
    mixer.play(1, tone(400, 1), true, 1, c);
    mixer.playOneShot(1, tone(900, 0.2), 0.5f, c);
    // One voice for the source's clip, as the second play took the place of the first, and one for
    // the one-shot.
    EXPECT_EQ(mixer.voiceCount(), 2u);
    const auto out = channel(render(mixer, 0.1), 0, 4800);
    EXPECT_LT(powerAt(out, 200), powerAt(out, 400) * 1e-4);
    // At half the amplitude the one-shot has about a quarter of the power, well above the tenth
    // asked for.
    EXPECT_GT(powerAt(out, 900), powerAt(out, 400) * 0.1);
    mixer.stop(1);
    EXPECT_EQ(mixer.voiceCount(), 0u);
    EXPECT_EQ(peak(render(mixer, 0.05)), 0.0f);
}

TEST(MixerTest, ThreeDSoundsFadeWithDistanceAndPanToTheirSide) {
    struct Case {
        Vec3 at;
        double left, right;  // expected RMS ratio to the source heard close and ahead
    };
    const Case cases[] = {
        {{0, 0, 2}, 1.0, 1.0},    // ahead, at the near distance: full, both ears
        {{0, 0, 20}, 0.1, 0.1},   // ten times as far: a tenth
        {{10, 0, 0}, 0.0, 0.2},   // to the right: in the right ear only
        {{-10, 0, 0}, 0.2, 0.0},  // to the left
        {{0, 0, 500}, 0.0, 0.0},  // beyond its range: gone
    };
    for (const Case& k : cases) {
        // Each case lies on a single axis, so the sum of x and z is enough to tell them apart in a
        // failure.
        SCOPED_TRACE(k.at.x + k.at.z);
        Mixer mixer;
        // With this listener, +x is the right ear's side and +z is ahead, as the cases expect.
        mixer.setListener({{0, 0, 0}, {1, 0, 0}});
        SourceControl c;
        c.spatial = true;
        c.position = k.at;
        // The expected level is the near distance over the actual one: 2/20 gives 0.1 and 2/10
        // gives 0.2.
        c.minDistance = 2;
        c.maxDistance = 120;
        mixer.play(7, tone(300, 1), true, 1, c);
        const auto out = render(mixer, 0.2);
        const double full = 0.5 / std::sqrt(2.0);
        EXPECT_NEAR(rms(channel(out, 0, 9600, 0)) / full, k.left, 0.01);
        EXPECT_NEAR(rms(channel(out, 0, 9600, 1)) / full, k.right, 0.01);
    }
}

TEST(MixerTest, HeldIsSilenceAndEveryVoiceGoesOnWhereItWas) {
    Mixer mixer;
    SourceControl c;
    mixer.play(1, tone(250, 0.3), false, 1, c);
    render(mixer, 0.1);
    mixer.setHeld(true);
    // The hold lasts longer than the whole clip, so a voice that kept advancing while held would
    // have ended by now.
    EXPECT_EQ(peak(render(mixer, 1.0)), 0.0f);
    mixer.setHeld(false);
    const auto out = channel(render(mixer, 0.3), 0, 14400);
    // 0.1 s of the 0.3 s clip was played before the hold, which leaves 9600 frames. The two
    // windows stop short of that point and start just after it.
    EXPECT_GT(rms(std::vector<float>(out.begin(), out.begin() + 9000)), 0.3)
        << "the remaining 0.2 s play after the hold";
    EXPECT_EQ(peak(std::vector<float>(out.begin() + 9700, out.end())), 0.0f) << "and then it has ended";
}

TEST(MixerTest, TheSumNeverPassesFullScaleAndGainsGlideWithoutAStep) {
    Mixer mixer;
    SourceControl c;
    // All twenty tones are in phase at full scale, so without limiting their sum would peak at 20.
    for (Mixer::SourceId s = 1; s <= 20; ++s) mixer.play(s, tone(100, 1, 1.0f), true, 1, c);
    const std::vector<float> loud = render(mixer, 0.5);
    EXPECT_LE(peak(loud), 1.0f);
    // Skips the first 2400 frames, 50 ms, in which the master gain is still coming down.
    EXPECT_LE(peak(channel(loud, 2400, 24000)), 0.9f) << "the master gain has turned down: no flat tops";
    EXPECT_GT(rms(channel(loud, 2400, 24000)), 0.5) << "and still loud";

    Mixer quiet;
    // With a constant clip, any difference between neighbouring output samples comes from the
    // gain.
    quiet.play(1, std::make_shared<AudioClip::Samples>(kRate, 0.5f), true, 1, c);  // a steady level
    render(quiet, 0.01);
    c.volume = 0;
    quiet.control(1, c);
    std::vector<float> block(2 * 480);
    quiet.render(block.data(), 480);
    // Compares neighbouring left samples. A straight fade from 0.5 across the 480 frames steps by
    // about 0.00104, under the limit of 0.00125, while an abrupt cut would step by 0.5.
    for (std::size_t i = 2; i < block.size(); i += 2)
        EXPECT_LE(std::abs(block[i] - block[i - 2]), 0.5f / 400) << i;
}

TEST(MixerTest, OldestOneShotGivesWayWhenEveryVoiceIsTaken) {
    Mixer mixer;
    SourceControl c;
    mixer.play(1000, tone(100, 1), true, 1, c);
    // Together with the loop this is six voices too many, so six one-shots have to go. The loop's
    // id, 1000, must stay outside the range of ids used here.
    for (Mixer::SourceId s = 1; s <= Mixer::kMaxVoices + 5; ++s) mixer.playOneShot(s, tone(300, 1), 1, c);
    EXPECT_EQ(mixer.voiceCount(), Mixer::kMaxVoices);
    EXPECT_TRUE(mixer.sounding(1000)) << "a source's own clip outlives the one-shots";
    EXPECT_FALSE(mixer.sounding(1));
    EXPECT_TRUE(mixer.sounding(Mixer::kMaxVoices + 5));
}

// The sound card's thread renders while the game's thread starts, moves and stops
// voices: run under ThreadSanitizer in the threaded build.
TEST(MixerThreads, TheDeviceThreadRendersWhileTheGameChangesVoices) {
    auto mixer = std::make_shared<Mixer>();
    std::atomic<bool> done{false};
    std::atomic<std::size_t> blocks{0};
    std::thread device([&] {
        std::vector<float> block(2 * 256);
        while (!done.load()) {
            mixer->render(block.data(), 256);
            for (float s : block) ASSERT_LE(std::abs(s), 1.0f);
            blocks.fetch_add(1);
        }
    });
    const auto clip = tone(440, 0.05);
    SourceControl c;
    c.spatial = true;
    // Runs for at least 2000 changes, and longer if needed until 50 blocks are rendered, so a slow
    // device thread still overlaps with the changes.
    for (int i = 0; i < 2000 || blocks.load() < 50; ++i) {
        // Nine is a multiple of three, so a source keeps its role: 0, 3 and 6 play clips, 1, 4 and
        // 7 play one-shots, and 2, 5 and 8 get control and stop calls without having a voice.
        const auto source = static_cast<Mixer::SourceId>(i % 9);
        c.position = {static_cast<float>(i % 17) - 8, 0, 3};
        if (i % 3 == 0)
            mixer->play(source, clip, i % 2 == 0, 1, c);
        else if (i % 3 == 1)
            mixer->playOneShot(source, clip, 0.5f, c);
        mixer->control(source, c);
        if (i % 7 == 0) mixer->stop(source);
        // Holds at multiples of 100 and releases at the fifties between, so both states are
        // rendered.
        if (i % 50 == 0) mixer->setHeld(i % 100 == 0);
        mixer->setListener({{0, 0, static_cast<float>(i % 5)}, {1, 0, 0}});
    }
    done.store(true);
    // The thread uses the flag and the counter by reference, so it must end before they go out of
    // scope.
    device.join();
    EXPECT_GE(blocks.load(), 50u);
}

// Through the audio system: sources, the pause, the advert mute, frame by frame.
class WavDeviceTest : public HeadlessTest {
  protected:
    WavDeviceTest() : object(scene.createObject("Speaker")), source(object.addComponent<AudioSource>()) {
        source.playOnAwake = false;
        auto clip = runtime.assets().get<AudioClip>("hum");
        clip->setSynth(1.0, [] { return *tone(330, 1.0); });
        source.clip = clip;
        source.loop = true;
        auto wav = std::make_unique<WavFileBackend>();
        // The raw pointer is taken before ownership moves to the audio system, and is usable while
        // that device stays installed.
        device = wav.get();
        audio().setDevice(std::move(wav));
    }
    AudioSystem& audio() { return runtime.service<AudioSystem>(); }
    // The RMS of the last `seconds` rendered.
    double lastRms(double seconds) {
        // The samples are interleaved, hence the halving. At least the requested time must have
        // been rendered already, or the unsigned subtraction wraps.
        const std::size_t frames = device->samples().size() / 2;
        return rms(channel(device->samples(), frames - static_cast<std::size_t>(seconds * kRate), frames));
    }

    SceneObject& object;
    AudioSource& source;
    WavFileBackend* device = nullptr;
};

TEST_F(WavDeviceTest, EachFrameRendersItsRealTimeAndThePauseAndTheAdvertMuteSilenceIt) {
    source.play();
    simulate(1.0);
    EXPECT_NEAR(device->seconds(), 1.0, 1.0 / kRate);
    EXPECT_NEAR(lastRms(0.5), 0.5 / std::sqrt(2.0), 0.01);

    runtime.setTimeScale(0.01);  // the pause window slows the game, not the sound's clock
    audio().setPaused(true);
    simulate(0.5);
    // Had rendering followed the scaled clock, the half second would have added only 0.005 s.
    EXPECT_NEAR(device->seconds(), 1.5, 1.0 / kRate);
    EXPECT_EQ(lastRms(0.5), 0.0);
    audio().setPaused(false);
    simulate(0.5);
    EXPECT_GT(lastRms(0.4), 0.3);

    audio().setAdvertMuted(true);
    SceneObject& other = scene.createObject("Horn");
    auto& horn = other.addComponent<AudioSource>();
    horn.playOnAwake = false;
    horn.clip = source.clip;
    // The clip lasts 1 s, so a one-shot that merely ran silently would have half of it left after
    // the mute and would raise the level measured below.
    horn.playOneShot(source.clip);  // started under the advert: never heard
    simulate(0.5);
    EXPECT_EQ(lastRms(0.5), 0.0);
    audio().setAdvertMuted(false);
    simulate(0.3);
    EXPECT_NEAR(lastRms(0.25), 0.5 / std::sqrt(2.0), 0.01) << "the music goes on, alone";

    source.setVolume(0.5f);
    source.setPitch(2);
    simulate(0.3);
    const std::size_t frames = device->samples().size() / 2;
    const auto tail = channel(device->samples(), frames - 9600, frames);
    // Half the volume brings the amplitude to 0.25, an RMS of about 0.177; doubling the pitch
    // takes 330 Hz to 660.
    EXPECT_NEAR(rms(tail), 0.25 / std::sqrt(2.0), 0.01) << "volume followed each frame";
    EXPECT_NEAR(dominantHz(tail, 200, 900), 660, 2) << "and pitch";

    // Its own name: the sanitizer builds run this test side by side.
    const auto file =
        std::filesystem::temp_directory_path() / ("kerbside-wav-device-" + std::to_string(getpid()) + ".wav");
    std::string error;
    ASSERT_TRUE(device->save(file, error)) << error;
    // A 44-byte header, then two bytes for each sample.
    EXPECT_EQ(std::filesystem::file_size(file), 44 + device->samples().size() * 2);
    std::filesystem::remove(file);
}

TEST_F(WavDeviceTest, ThreeDSourcesAreHeardFromTheListener) {
    SceneObject& ears = scene.createObject("Camera");
    ears.addComponent<AudioListener>();
    source.spatial = true;
    object.transform().setPosition({-8, 0, 0});
    source.play();
    simulate(0.5);
    const std::size_t frames = device->samples().size() / 2;
    // Four times the RMS is about 12 dB between the ears.
    EXPECT_GT(rms(channel(device->samples(), frames - 9600, frames, 0)),
              4 * rms(channel(device->samples(), frames - 9600, frames, 1)))
        << "a car to the left is heard on the left";
}

}  // namespace
}  // namespace kerbside::testing
