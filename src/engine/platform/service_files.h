#pragma once
// The small files the platform services keep under the data directory (the game
// services' scores, the analytics outbox). A rewrite never leaves a half-written file:
// the text goes to a temporary file that then replaces the old one. A file whose content
// cannot be used is moved aside, never deleted, so whatever it held can be recovered.

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace kerbside {

struct FileRead {
    // Empty when the file does not exist or could not be read.
    std::optional<std::string> text;
    // Set when the file exists but could not be read; names the file.
    std::string error;
};
FileRead readServiceFile(const std::filesystem::path& file);

// Empty on success; otherwise what failed, naming the file.
std::string replaceServiceFile(const std::filesystem::path& file, const std::string& text);
std::string appendToServiceFile(const std::filesystem::path& file, const std::string& text);

// Moves a file whose content is unusable (`why`) aside; returns the line that says so.
// `moved` tells whether the file is out of the way, so that a fresh one can start.
std::string setAsideUnusable(const std::filesystem::path& file, const std::string& why, bool& moved);

struct JsonFileRead {
    // Empty when the file does not exist or could not be read.
    std::optional<nlohmann::json> document;
    // Set when the file exists but was unreadable or not JSON; names the file and, when
    // it was moved aside, where to.
    std::string error;
    bool movedAside = false;
};
JsonFileRead readJsonFile(const std::filesystem::path& file);
std::string writeJsonFile(const std::filesystem::path& file, const nlohmann::json& document);

// Text the player typed may not be valid UTF-8; it is written with replacement marks.
template <class Json>
std::string dumpLenient(const Json& document, int indent = -1) {
    return document.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace kerbside
