/*
 * Reads and replaces the one kept configuration file. Both methods do nothing without a directory,
 * and both report trouble as text instead of throwing file system errors. The text is not parsed
 * here, so a caller must check what load() returns.
 */
#include "ads/config/config_cache.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "ads/config/config_parser.h"

namespace kerbside {

std::optional<std::string> ConfigCache::load(std::string& error) const {
    if (dir_.empty()) return std::nullopt;
    const auto file = path();
    std::error_code ec;
    // A first run has no file: nullopt with `error` untouched, which callers can tell from a
    // failed read.
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = file.string() + ": cannot read its size: " + ec.message();
        return std::nullopt;
    }
    // Checked before reading, so an oversized file is never pulled into memory.
    if (size > kMaxConfigBytes) {
        error = file.string() + ": " + std::to_string(size) + " bytes, more than a configuration can be";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    return text;
}

std::string ConfigCache::save(const std::string& text) const {
    if (dir_.empty()) return {};
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (ec) return dir_.string() + ": cannot make the directory: " + ec.message();
    const auto file = path();
    // In the same directory, so the rename stays within one file system.
    auto temporary = file;
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            std::filesystem::remove(temporary, ec);
            return temporary.string() + ": cannot be written";
        }
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        // Taken now because remove() overwrites `ec`.
        const std::string why = ec.message();
        std::filesystem::remove(temporary, ec);
        return file.string() + ": cannot replace it: " + why;
    }
    return {};
}

}  // namespace kerbside
