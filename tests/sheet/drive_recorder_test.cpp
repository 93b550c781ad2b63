// The drive recorder: a ring of the last seconds that wraps without growing, the file
// read back as written, the frames around a verdict found, and a damaged file refused.

#include "sheet/drive_recorder.h"

#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "rules/rules_scene.h"
#include "sheet/sheet.h"
#include "support/test_folder.h"

namespace kerbside::testing {
namespace {

// Runs the fixture's scene for a set number of frames and checks what the recorder kept of them.
// Each test loads a level, calls start with the frame step and then runs frames, because the
// recorder takes its samples as frames pass. recording() hands back a DriveRecording, which is
// inspected directly or sent through writeRecording and readRecording. The recorder member refers
// to the runtime's own service, so the frame loop and the test work on one object.
class DriveRecorderTest : public RulesTest {
  protected:
    DriveRecorder& recorder = runtime.service<DriveRecorder>();
};

TEST_F(DriveRecorderTest, TheRingKeepsTheLastSecondsOnly) {
    loadLevel(1);
    recorder.start(kFrame, 1.0);  // 60 frames
    // Frames 0 to 149 go into 60 places, so the first 150 - 60 = 90 are overwritten and frame 90
    // is the oldest left.
    frames(150);
    const DriveRecording rec = recorder.recording();
    ASSERT_EQ(rec.frames.size(), 60u);
    EXPECT_EQ(rec.frames.front().frame, 90u);
    EXPECT_EQ(rec.frames.back().frame, 149u);
    // Neighbours must follow on by one, which fails if the wrapped ring is copied out from the
    // wrong starting place.
    for (std::size_t i = 1; i < rec.frames.size(); ++i) {
        EXPECT_EQ(rec.frames[i].frame, rec.frames[i - 1].frame + 1);
        EXPECT_NEAR(rec.frames[i].time - rec.frames[i - 1].time, kFrame, 1e-9);
    }
    // 60 frames have 59 steps between them, so the span is one step short of the second asked for.
    EXPECT_NEAR(rec.frames.back().time - rec.frames.front().time, 59 * kFrame, 1e-9);
    // The player's car is in every frame, with its place.
    ASSERT_FALSE(rec.actors.empty());
    EXPECT_EQ(rec.actors[0].kind, ActorKind::PlayerCar);
    EXPECT_EQ(rec.actors[0].name, manager->PlayerCar->path());
    for (const RecordedFrame& f : rec.frames) {
        ASSERT_FALSE(f.poses.empty());
        // A pose names its car by index into rec.actors, so 0 is the player's car checked above.
        EXPECT_EQ(f.poses[0].actor, 0);
    }
    EXPECT_EQ(rec.frames.back().poses[0].position, manager->PlayerCar->transform().position());
}

TEST_F(DriveRecorderTest, TheDashboardAndPedalsAreRecorded) {
    MyGameManager& m = loadLevel(1);
    recorder.start(kFrame);
    m.EngineStartFunction();
    m.seatbeltFucntion();
    m.LeftOnFunction();
    // The calls above only change the car's state; a frame has to pass before a sample holds it.
    frames(1);
    const RecordedInputs in = recorder.recording().frames.back().inputs;
    // The whole flag word is compared, so an extra flag fails the test as a missing one does.
    EXPECT_EQ(in.flags, RecordedInputs::Engine | RecordedInputs::SeatBelt | RecordedInputs::LeftIndicator);
}

TEST_F(DriveRecorderTest, TheFileIsReadBackAndTheSecondsAroundAVerdictFound) {
    MyGameManager& m = loadLevel(1);
    recorder.start(kFrame);
    frames(120);
    m.RedLightFunc();
    // Two seconds on each side of the verdict leave the half-second window well inside the
    // recording.
    frames(120);
    const double verdictTime = makeDriveSheet(runtime).entries.at(0).time;

    TestFolder folder("recording");
    const DriveRecording written = recorder.recording();
    std::string error;
    ASSERT_TRUE(writeRecording(written, folder / "drive.rec", error)) << error;
    const std::optional<DriveRecording> read = readRecording(folder / "drive.rec", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, written);

    const std::span<const RecordedFrame> around = framesAround(*read, verdictTime, 0.5, 0.5);
    ASSERT_FALSE(around.empty());
    EXPECT_GE(around.front().time, verdictTime - 0.5);
    EXPECT_LE(around.back().time, verdictTime + 0.5);
    // 30 frames before, the verdict's own frame and 30 after make 61, so both ends of the window
    // count.
    EXPECT_EQ(around.size(), 61u) << "half a second each side at 60 frames a second";
    // The times are compared exactly, so the journal and the recorder must stamp a frame with the
    // same clock value.
    EXPECT_TRUE(std::any_of(around.begin(), around.end(),
                            [&](const RecordedFrame& f) { return f.time == verdictTime; }));
    EXPECT_TRUE(framesAround(*read, 1e6, 1, 1).empty());
}

TEST_F(DriveRecorderTest, ADamagedFileIsRefusedNamingTheByte) {
    loadLevel(1);
    recorder.start(kFrame);
    frames(10);
    TestFolder folder("recording");
    std::string error;
    ASSERT_TRUE(writeRecording(recorder.recording(), folder / "drive.rec", error)) << error;
    std::ifstream in(folder / "drive.rec", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    const auto refused = [&](const std::string& content) {
        // The unnamed stream closes at the end of this statement, so the bytes are on file before
        // readRecording opens it.
        std::ofstream(folder / "bad.rec", std::ios::binary | std::ios::trunc) << content;
        std::string why;
        EXPECT_FALSE(readRecording(folder / "bad.rec", why));
        return why;
    };
    EXPECT_NE(refused(bytes.substr(0, bytes.size() - 3)).find("cut short in"), std::string::npos);
    EXPECT_NE(refused(bytes + "x").find("1 bytes after the last frame"), std::string::npos);
    // The eight replaced bytes are matched by eight others, so only the opening mark differs and
    // every later offset stays the same.
    EXPECT_NE(refused("PNG....." + bytes.substr(8)).find("not a drive recording"), std::string::npos);
    std::string newer = bytes;
    newer[8] = 9;
    EXPECT_NE(refused(newer).find("version 9"), std::string::npos);
    std::string huge = bytes;
    huge[20] = huge[21] = huge[22] = huge[23] = '\xff';  // the actor count
    const std::string why = refused(huge);
    EXPECT_NE(why.find("actor count"), std::string::npos) << why;
    // The count fills bytes 20 to 23, and the error gives the offset just after it: 20 + 4 = 24.
    EXPECT_NE(why.find("at byte 24"), std::string::npos) << why;
    EXPECT_NE(why.find("bad.rec"), std::string::npos) << "the file is named: " << why;

    // Cut short anywhere, the recording is refused, never read past its end.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        // A new string for each length, so a message left by a shorter cut cannot satisfy the
        // check below.
        std::string cut;
        ASSERT_FALSE(parseRecording(std::span<const char>(bytes.data(), n), cut)) << n;
        ASSERT_FALSE(cut.empty());
    }
}

}  // namespace
}  // namespace kerbside::testing
