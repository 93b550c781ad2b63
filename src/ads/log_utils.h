#pragma once
// LogUtils: the advertising log. Every diagnostic line of the facade and the network
// adapters goes through it into the engine log, with the text exactly as given.
//
// The `logger` flag of start-up gates the chatty level only: with it off, Log lines
// (requests, loads, shows, closes) are left out, while LogWarning and LogError lines are
// always written, because a wrong configuration or a failing network must show in a
// player's log. Until start-up sets the flag it is on, so nothing is lost before the
// configuration arrives. Call from the main thread, like all game code; a worker thread
// writes to runtime.log() directly or posts its work to the main thread.

#include <string_view>

namespace kerbside {

class Runtime;

struct LogUtils {
    static void Log(Runtime& runtime, std::string_view text);
    static void LogWarning(Runtime& runtime, std::string_view text);
    static void LogError(Runtime& runtime, std::string_view text);

    // The `logger` flag of start-up: whether Log lines are written.
    static void setLogger(Runtime& runtime, bool enabled);
    static bool logger(Runtime& runtime);
};

}  // namespace kerbside
