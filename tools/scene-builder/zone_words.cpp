/*
 * Gathers the literals of the three rule tables into a set of tags and a set of names, once, in
 * the constructor. problemWith then accepts a zone if either its tag or its name is known exactly,
 * and otherwise picks the most helpful message, using nearMiss to spot a word that differs in
 * letter case.
 */
#include "zone_words.h"

#include <algorithm>
#include <cctype>

#include "rules/driving_rule_tables.h"
#include "world/ai_move.h"
#include "world/crossing_box.h"

namespace kerbside::builder {
namespace {

constexpr const char* kNoTag = "Untagged";

// The lambda takes unsigned char because tolower is undefined for negative char values, which
// bytes outside ASCII can be.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool allDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// A row that does not match by tag counts as matching by name.
template <class Rows>
void learn(const Rows& rows, std::set<std::string>& tags, std::set<std::string>& names) {
    for (const auto& row : rows) (row.match == ZoneMatch::Tag ? tags : names).emplace(row.literal);
}

}  // namespace

ZoneWords::ZoneWords() {
    learn(enterRows(), tags_, names_);
    learn(stayRows(), tags_, names_);
    learn(exitRows(), tags_, names_);
    tags_.emplace(crossing_box::kTag);
    names_.emplace(AIMove::kDestroyerName);
    // stoi throws on a literal that does not start with a number, so speed rows must carry numeric
    // tags.
    for (const EnterRow& row : enterRows())
        if (row.step == EnterStep::SpeedLimit) limits_.push_back(std::stoi(std::string(row.literal)));
}

// Returns the known word in its own spelling, tags searched before names, or an empty string.
std::string ZoneWords::nearMiss(const std::string& word) const {
    for (const auto* known : {&tags_, &names_})
        for (const std::string& k : *known)
            if (lower(k) == lower(word)) return k;
    return {};
}

std::string ZoneWords::problemWith(const std::string& tag, const std::string& name) const {
    if (tags_.contains(tag) || names_.contains(name)) return {};
    if (tag == kNoTag) {
        if (std::string k = nearMiss(name); !k.empty())
            return "the zone's name \"" + name + "\" is not \"" + k + "\": the road rules match it exactly";
        return "the zone has no tag, and its name \"" + name + "\" is none that the road rules read";
    }
    // Digits have no letter case to get wrong, so the message lists the known limits instead, as
    // in "30, 50".
    if (allDigits(tag)) {
        std::string known;
        for (int limit : limits_) known += (known.empty() ? "" : ", ") + std::to_string(limit);
        return "the tag \"" + tag + "\" is no speed limit of the rule table, which knows " + known;
    }
    if (std::string k = nearMiss(tag); !k.empty())
        return "the tag \"" + tag + "\" is not \"" + k + "\": the road rules match it exactly";
    return "the tag \"" + tag + "\" (name \"" + name + "\") is none that the road rules read";
}

}  // namespace kerbside::builder
