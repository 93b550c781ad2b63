#pragma once
// The build list: which scene file each build index loads. Read from
// "build-list.json" in the scene folder:
//   {"format": "kerbside-build-list/1", "scenes": [{"index": 0, "file": "frontend.json"}]}
// Files are named relative to that folder and may not leave it.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace kerbside {

class BuildList {
  public:
    static std::optional<BuildList> load(const std::filesystem::path& folder, std::string& error);

    void add(int index, std::filesystem::path file) { files_[index] = std::move(file); }
    // The file of a build index, or nullopt when the list has none.
    std::optional<std::filesystem::path> file(int index) const;
    const std::map<int, std::filesystem::path>& entries() const { return files_; }

  private:
    std::map<int, std::filesystem::path> files_;
};

}  // namespace kerbside
