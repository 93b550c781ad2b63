#pragma once
// A drive as the recorder keeps it: every frame's poses of the player's car, the AI cars
// and the walkers, the lights' states and the player's inputs. The file form (`--record`)
// is described in docs/examiner-sheet.md; writeRecording and readRecording are its
// writer and reader, and framesAround finds the seconds around a moment of the drive
// (a verdict of the sheet) for a replay.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace kerbside {

enum class ActorKind : std::uint8_t { PlayerCar = 0, AICar = 1, Walker = 2, Junction = 3 };

struct RecordedActor {
    ActorKind kind = ActorKind::PlayerCar;
    std::string name;  // the object's path when first seen
    friend bool operator==(const RecordedActor&, const RecordedActor&) = default;
};

struct RecordedPose {
    std::uint16_t actor = 0;
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    friend bool operator==(const RecordedPose&, const RecordedPose&) = default;
};

// A junction's lamps: two bits per approach (approach 0 lowest): 0 dark, 1 red,
// 2 yellow, 3 green; and its place in the cycle.
struct RecordedLight {
    std::uint16_t actor = 0;
    std::uint8_t lamps = 0;
    float timer = 0;
    friend bool operator==(const RecordedLight&, const RecordedLight&) = default;
};

// The player's pedals, wheel and dashboard.
struct RecordedInputs {
    enum Flag : std::uint8_t {
        Handbrake = 1,
        Engine = 2,
        SeatBelt = 4,
        LeftIndicator = 8,
        RightIndicator = 16,
        Hazard = 32,
    };
    float throttle = 0;
    float brake = 0;
    float steer = 0;
    float kmh = 0;
    std::int8_t gear = 0;
    std::uint8_t flags = 0;
    friend bool operator==(const RecordedInputs&, const RecordedInputs&) = default;
};

struct RecordedFrame {
    double time = 0;          // game clock
    std::uint32_t frame = 0;  // frames since the recorder started
    RecordedInputs inputs;
    std::vector<RecordedPose> poses;
    std::vector<RecordedLight> lights;
    friend bool operator==(const RecordedFrame&, const RecordedFrame&) = default;
};

struct DriveRecording {
    static constexpr std::uint32_t kVersion = 1;
    double frameSeconds = 0;  // the real time of a frame the run used
    std::vector<RecordedActor> actors;
    std::vector<RecordedFrame> frames;  // oldest first
    friend bool operator==(const DriveRecording&, const DriveRecording&) = default;
};

// Writes the recording; false with `error` naming the file when it cannot.
bool writeRecording(const DriveRecording& recording, const std::filesystem::path& file, std::string& error);
// Reads a recording, or nothing with `error` naming the file and the byte where it is
// damaged, cut short or of a version this game cannot read.
std::optional<DriveRecording> readRecording(const std::filesystem::path& file, std::string& error);
// The same for a recording's bytes; `error` names the byte but no file.
std::optional<DriveRecording> parseRecording(std::span<const char> bytes, std::string& error);

// The frames from `before` seconds before `time` to `after` seconds after it (game
// clock), in order; empty when the recording holds none of them.
std::span<const RecordedFrame> framesAround(const DriveRecording& recording, double time, double before,
                                            double after);

}  // namespace kerbside
