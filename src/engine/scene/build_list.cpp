/*
 * Reads a scene folder's build list into a map from build index to scene path, and looks indices
 * up in it. load checks from the outside in: the text, the top-level object, its format, then the
 * entries one by one. It stops at the first fault with nullopt and a message that starts with the
 * list's path, so a caller gets the whole list or none of it.
 */
#include "engine/scene/build_list.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"

namespace kerbside {

std::optional<std::filesystem::path> BuildList::file(int index) const {
    auto it = files_.find(index);
    if (it == files_.end()) return std::nullopt;
    return it->second;
}

std::optional<BuildList> BuildList::load(const std::filesystem::path& folder, std::string& error) {
    const auto path = folder / "build-list.json";
    std::ifstream in(path);
    if (!in) {
        error = path.string() + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::string whole = text.str();
    nlohmann::json doc;
    if (const std::optional<JsonTextFault> fault = parseJsonText(whole, doc)) {
        error = path.string() + ": " + lineAndColumn(whole, fault->offset) + ": bad JSON: " + fault->message;
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = path.string() + ": a build list must be a JSON object";
        return std::nullopt;
    }
    if (doc.value("format", "") != "kerbside-build-list/1") {
        error = path.string() + ": \"format\" must be \"kerbside-build-list/1\"";
        return std::nullopt;
    }
    if (!doc.contains("scenes") || !doc["scenes"].is_array()) {
        error = path.string() + ": \"scenes\" must be an array";
        return std::nullopt;
    }
    BuildList list;
    std::size_t i = 0;
    for (const auto& entry : doc["scenes"]) {
        const std::string where = path.string() + ": scenes[" + std::to_string(i++) + "]";
        if (!entry.is_object() || !entry.contains("index") || !entry["index"].is_number_integer() ||
            !entry.contains("file") || !entry["file"].is_string()) {
            error = where + " needs an integer \"index\" and a string \"file\"";
            return std::nullopt;
        }
        const std::filesystem::path file(entry["file"].get<std::string>());
        // A scene file name may not point outside the scene folder.
        bool escapes = file.empty() || file.is_absolute();
        // Compares whole path components: "a/../b.json" is refused although it would end up
        // inside, while "a..b.json" passes.
        for (const auto& part : file) escapes = escapes || part == "..";
        if (escapes) {
            error = where + ": file \"" + file.string() + "\" must be a path inside the scene folder";
            return std::nullopt;
        }
        // Taken as 64 bits so the range is tested before the cast to int, which could turn
        // 4294967296 into 0.
        const auto index = entry["index"].get<std::int64_t>();
        if (index < 0 || index > 1000) {
            error = where + ": index " + std::to_string(index) + " is out of range 0..1000";
            return std::nullopt;
        }
        // add() assigns into the map, so when an index is listed twice the later entry's file
        // stays.
        list.add(static_cast<int>(index), folder / file);
    }
    return list;
}

}  // namespace kerbside
