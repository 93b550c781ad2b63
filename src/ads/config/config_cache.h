#pragma once
// The last good configuration, kept on disk as the text the server sent, so that a run
// without a connection starts with the networks of the last run that had one. Written
// to a temporary file and renamed over the old one, so that a crash mid-write leaves the
// previous copy whole. Safe to use from a worker thread (it touches only the file).

#include <filesystem>
#include <optional>
#include <string>

namespace kerbside {

class ConfigCache {
  public:
    static constexpr const char* kFileName = "ads-config.json";

    // An empty directory keeps nothing: load() finds nothing and save() does nothing.
    explicit ConfigCache(std::filesystem::path dir) : dir_(std::move(dir)) {}

    std::filesystem::path path() const { return dir_ / kFileName; }
    // The kept text; nullopt when there is none, or `error` set when it cannot be read.
    std::optional<std::string> load(std::string& error) const;
    // Empty on success, else what went wrong and where.
    std::string save(const std::string& text) const;

  private:
    std::filesystem::path dir_;
};

}  // namespace kerbside
