/*
 * Keeps the window's size and fullscreen flag in a small JSON object. Loading starts from the
 * struct's defaults and replaces a field only when the file's value passes its check, so the
 * caller gets a full set of settings even from a damaged file. Saving writes a second file beside
 * the real one and then renames it into place.
 */
#include "app/window/window_settings.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace kerbside {

WindowSettings loadWindowSettings(const std::filesystem::path& dataDir, std::string& problem) {
    problem.clear();
    WindowSettings settings;
    const std::filesystem::path file = dataDir / WindowSettings::kFileName;
    std::ifstream in(file);
    // A file that cannot be opened leaves `problem` empty, so a first run starts on the defaults
    // without a message.
    if (!in) return settings;
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text yields a discarded value, which is not an object,
    // so the is_object() test below reports it.
    const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    const auto side = [&](const char* key, int& out) {
        if (!j.contains(key)) return;
        const nlohmann::json& v = j[key];
        // Compared as long long before narrowing to int, so 5000000000 is refused instead of
        // wrapping; 159 is refused and 160 accepted.
        if (!v.is_number_integer() || v.get<long long>() < WindowSettings::kMinimumSide ||
            v.get<long long>() > WindowSettings::kMaximumSide) {
            problem = file.string() + ": \"" + key + "\" must be a whole number of pixels from " +
                      std::to_string(WindowSettings::kMinimumSide) + " to " +
                      std::to_string(WindowSettings::kMaximumSide) + "; the default is used";
            return;
        }
        out = v.get<int>();
    };
    if (!j.is_object()) {
        problem = file.string() + ": not a JSON object; the window opens at its default size";
        return settings;
    }
    side("width", settings.width);
    side("height", settings.height);
    if (j.contains("fullscreen")) {
        if (j["fullscreen"].is_boolean())
            settings.fullscreen = j["fullscreen"].get<bool>();
        else
            problem = file.string() + ": \"fullscreen\" must be true or false; the window opens windowed";
    }
    return settings;
}

bool saveWindowSettings(const std::filesystem::path& dataDir, const WindowSettings& settings,
                        std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const std::filesystem::path file = dataDir / WindowSettings::kFileName;
    // It sits in the same directory, so the rename does not have to cross filesystems.
    const std::filesystem::path temporary = dataDir / (std::string(WindowSettings::kFileName) + ".new");
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << nlohmann::json{{"width", settings.width},
                              {"height", settings.height},
                              {"fullscreen", settings.fullscreen}}
                   .dump(2)
            << '\n';
        if (!out) {
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        error = "cannot replace " + file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace kerbside
