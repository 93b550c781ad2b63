#pragma once
// The window's own settings, kept by the program (not by the game's saved keys):
// its size and whether it was fullscreen, in window.json under the data directory. A
// missing file means the defaults; a damaged one is reported, naming the file, and the
// defaults are used (the file is rewritten when the window next changes).

#include <filesystem>
#include <string>

namespace kerbside {

struct WindowSettings {
    static constexpr const char* kFileName = "window.json";
    static constexpr int kMinimumSide = 160;
    static constexpr int kMaximumSide = 16384;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    friend bool operator==(const WindowSettings&, const WindowSettings&) = default;
};

// `problem` is empty unless the file was there and could not be used.
WindowSettings loadWindowSettings(const std::filesystem::path& dataDir, std::string& problem);
// False with the reason in `error`; written to a temporary file and renamed, so a crash
// never leaves half a file.
bool saveWindowSettings(const std::filesystem::path& dataDir, const WindowSettings& settings,
                        std::string& error);

}  // namespace kerbside
