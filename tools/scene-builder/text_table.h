#pragma once
// The texts of every language: content/text/<language>.json, one file per language, all
// with the same keys. A file is nested objects and arrays with text at the leaves; a key
// is the path to a leaf with dots between the steps ("lessons.7.title",
// "menu.play"). The first language is the reference: a key that another file lacks, or
// has in addition, refuses the whole table, so a translation can never silently fall
// behind.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content_files.h"

namespace kerbside::builder {

class TextTable {
  public:
    // Reads <folder>/<language>.json for every language, the first being the reference.
    static std::optional<TextTable> load(ContentFiles& files, const std::string& folder,
                                         const std::vector<std::string>& languages, std::string& error);

    const std::vector<std::string>& languages() const { return languages_; }
    const std::string& reference() const { return languages_.front(); }
    // Null when the language or the key is unknown.
    const std::string* find(const std::string& language, const std::string& key) const;
    // How many entries the array at `key` has in the reference language (0 when none).
    std::size_t arraySize(const std::string& key) const;
    // Every key of the reference language below `prefix` ("town" finds "town.pause.title"),
    // in the table's order.
    std::vector<std::string> keysUnder(const std::string& prefix) const;

  private:
    std::vector<std::string> languages_;
    std::map<std::string, std::map<std::string, std::string>> texts_;  // language -> key -> text
    std::map<std::string, std::size_t> arrays_;                        // reference array sizes
};

}  // namespace kerbside::builder
