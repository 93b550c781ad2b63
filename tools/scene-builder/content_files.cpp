#include "content_files.h"

#include <fstream>
#include <sstream>

namespace kerbside::builder {

std::optional<Json> ContentFiles::read(const std::string& name, std::string& error) {
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    const std::filesystem::path relative(name);
    bool leaves = relative.empty() || relative.is_absolute() || relative.has_root_name();
    for (const auto& part : relative) leaves = leaves || part == "..";
    if (leaves) {
        error = "\"" + name + "\": content files are named inside the content folder (no absolute path, no \"..\")";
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
    try {
        Json parsed = Json::parse(text.str());
        return cache_.emplace(name, std::move(parsed)).first->second;
    } catch (const Json::parse_error& e) {
        // Report the byte offset as a line and column, as an editor shows them.
        const std::string s = text.str();
        const std::size_t at = std::min<std::size_t>(e.byte == 0 ? 0 : e.byte - 1, s.size());
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < at; ++i) {
            if (s[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        error = name + ": line " + std::to_string(line) + ", column " + std::to_string(column) + ": bad JSON: " +
                e.what();
        return std::nullopt;
    }
}

}  // namespace kerbside::builder
