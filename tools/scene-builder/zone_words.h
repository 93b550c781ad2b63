#pragma once
// The words a zone can say to the game: every tag and object name the car's road rules
// match (the enter, stay and exit tables of src/rules/driving_rule_tables.h, read from the
// table itself, so the builder and the game cannot disagree), the crossing boxes' tag and
// the name of the zones that take AI cars away.

#include <set>
#include <string>
#include <vector>

namespace kerbside::builder {

class ZoneWords {
  public:
    ZoneWords();

    // Empty when a trigger of this tag and name is a zone something reads; otherwise
    // what is wrong with it, in words for the content's author.
    std::string problemWith(const std::string& tag, const std::string& name) const;

    // The speed limits a zone can set, in km/h, from the table's speed rows.
    const std::vector<int>& speedLimits() const { return limits_; }

  private:
    std::string nearMiss(const std::string& word) const;

    std::set<std::string> tags_;
    std::set<std::string> names_;
    std::vector<int> limits_;
};

}  // namespace kerbside::builder
