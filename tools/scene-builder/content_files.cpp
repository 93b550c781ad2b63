/*
 * Turns a content file's name into parsed JSON, refusing names that lead out of the root before
 * touching the disk, and keeping successful results in a cache under the exact name.
 */
#include "content_files.h"

#include <fstream>
#include <sstream>

#include "engine/core/json_text.h"

namespace kerbside::builder {

std::optional<Json> ContentFiles::read(const std::string& name, std::string& error) {
    // Only good files are cached, so a failed read is tried again on the next call.
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    const std::filesystem::path relative(name);
    bool leaves = relative.empty() || relative.is_absolute() || relative.has_root_name();
    // Compared part by part, so ".." is refused as a folder while a name such as "a..b.json"
    // passes.
    for (const auto& part : relative) leaves = leaves || part == "..";
    if (leaves) {
        error = "\"" + name +
                "\": content files are named inside the content folder (no absolute path, no \"..\")";
        return std::nullopt;
    }
    const std::filesystem::path path = root_ / relative;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = name + ": cannot be read (" + path.string() + ")";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::string whole = text.str();
    Json parsed;
    if (const std::optional<JsonTextFault> fault = parseJsonText(whole, parsed)) {
        error = name + ": " + lineAndColumn(whole, fault->offset) + ": bad JSON: " + fault->message;
        return std::nullopt;
    }
    return cache_.emplace(name, std::move(parsed)).first->second;
}

}  // namespace kerbside::builder
