#pragma once
// The player's key and pad layout, kept in input.json under the data directory. The
// pause window's Controls panel remaps it in the game (controls_remap.h, by the rule of
// remap.h) and writes it back here at once through saveBindings, which replaces the file
// whole or, failing, leaves the old one as it was; a player may also edit it by hand (it
// is written out in full, with every control and its defaults, the first time the game
// runs):
//
//   {"keys": {"gas": ["W", "Up"], ..., "pause": ["Escape", "P"]},
//    "pad": {"steer": "LeftX", "gas": "RightTrigger", "brake": "LeftTrigger",
//            "handbrake": ["A"], ..., "pause": ["Start"]},
//    "stickDeadZone": 0.15, "triggerDeadZone": 0.05}
//
// A control the file leaves out keeps its default, so an older file still loads. A file
// that is not JSON, or names a control, key or button the game does not know, is
// reported naming the file and the entry, moved aside (never deleted) and replaced by
// the defaults.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/input/drive_bindings.h"

namespace kerbside {

inline constexpr const char* kBindingsFileName = "input.json";

// The bindings as the file writes them, and back; `error` names the entry at fault.
nlohmann::json bindingsToJson(const DriveBindings& bindings);
bool bindingsFromJson(const nlohmann::json& document, DriveBindings& bindings, std::string& error);

struct BindingsLoad {
    DriveBindings bindings = defaultDriveBindings();
    std::string problem;  // empty unless the file was there and could not be used
    bool found = false;
};
BindingsLoad loadBindings(const std::filesystem::path& dataDir);
// Empty on success, else what failed, naming the file.
std::string saveBindings(const std::filesystem::path& dataDir, const DriveBindings& bindings);

}  // namespace kerbside
