#pragma once
// Reading the content folder: JSON files named relative to its root, never outside it,
// each parsed once. A bad file is reported with its name and, for bad JSON, the place.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "expression.h"

namespace kerbside::builder {

class ContentFiles {
  public:
    explicit ContentFiles(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }
    // The parsed file, or nullopt with `error` naming the file and what is wrong. Names
    // are relative to the root with '/' between folders; absolute names and ".." are refused.
    std::optional<Json> read(const std::string& name, std::string& error);

  private:
    std::filesystem::path root_;
    std::map<std::string, Json> cache_;
};

}  // namespace kerbside::builder
