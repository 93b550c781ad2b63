/*
 * Flattens each language's JSON into a sorted map from dotted path to text, then compares every
 * map's keys with those of the first language. load reads through ContentFiles, lets flattenTexts
 * walk each tree, and hands back a table once every comparison has passed; on failure it returns
 * nothing and leaves the reason in `error`. The lookups read the finished maps and change nothing.
 */
#include "text_table.h"

namespace kerbside::builder {
namespace {

// A top-level step gets no leading dot: "" and "menu" give "menu", then "menu" and "play" give
// "menu.play".
std::string join(const std::string& prefix, const std::string& step) {
    return prefix.empty() ? step : prefix + "." + step;
}

// At most this many keys are listed in a message; the count says how many more there were.
constexpr std::size_t kListed = 8;

// Ten keys give the first eight, separated by commas, then " and 2 more".
std::string listKeys(const std::vector<std::string>& keys) {
    std::string s;
    for (std::size_t i = 0; i < keys.size() && i < kListed; ++i) s += (i ? ", " : "") + keys[i];
    if (keys.size() > kListed) s += " and " + std::to_string(keys.size() - kListed) + " more";
    return s;
}

// The leaves of one language file as key -> text; false with `error` naming the key
// whose value is neither text, an object nor an array.
bool flattenTexts(const Json& node, const std::string& prefix, std::map<std::string, std::string>& out,
                  std::map<std::string, std::size_t>& arrays, std::string& error) {
    if (node.is_string()) {
        out[prefix] = node.get<std::string>();
        return true;
    }
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            // A dot inside a key would make different paths read alike: {"a.b": "x"} and {"a":
            // {"b": "x"}} would both land on "a.b".
            if (key.empty() || key.find('.') != std::string::npos) {
                error = "key \"" + key + "\" under \"" + prefix + "\" is empty or holds a dot";
                return false;
            }
            if (!flattenTexts(value, join(prefix, key), out, arrays, error)) return false;
        }
        return true;
    }
    if (node.is_array()) {
        // Kept apart from the texts because an empty array leaves no leaf, and so no key, behind.
        arrays[prefix] = node.size();
        for (std::size_t i = 0; i < node.size(); ++i)
            if (!flattenTexts(node[i], join(prefix, std::to_string(i)), out, arrays, error)) return false;
        return true;
    }
    error = "\"" + prefix + "\" holds " + std::string(node.type_name()) + ", not text";
    return false;
}

}  // namespace

std::optional<TextTable> TextTable::load(ContentFiles& files, const std::string& folder,
                                         const std::vector<std::string>& languages, std::string& error) {
    if (languages.empty()) {
        error = "no languages are listed";
        return std::nullopt;
    }
    TextTable table;
    table.languages_ = languages;
    for (const std::string& language : languages) {
        const std::string name = folder + "/" + language + ".json";
        std::optional<Json> file = files.read(name, error);
        if (!file) return std::nullopt;
        if (!file->is_object()) {
            error = name + ": the texts are one JSON object";
            return std::nullopt;
        }
        std::map<std::string, std::size_t> arrays;
        std::string why;
        if (!flattenTexts(*file, "", table.texts_[language], arrays, why)) {
            error = name + ": " + why;
            return std::nullopt;
        }
        // Sizes from the other languages are dropped. If their array of texts is shorter, the key
        // comparison below notices: two entries against three lack the key ending in ".2".
        if (language == languages.front()) table.arrays_ = std::move(arrays);
    }
    const auto& reference = table.texts_[languages.front()];
    for (const std::string& language : languages) {
        const auto& texts = table.texts_[language];
        std::vector<std::string> missing, extra;
        for (const auto& [key, text] : reference)
            if (!texts.contains(key)) missing.push_back(key);
        for (const auto& [key, text] : texts)
            if (!reference.contains(key)) extra.push_back(key);
        if (!missing.empty() || !extra.empty()) {
            error = folder + "/" + language + ".json: keys differ from " + languages.front() + ".json:";
            if (!missing.empty()) error += " missing " + listKeys(missing) + ";";
            if (!extra.empty()) error += " not in " + languages.front() + ".json: " + listKeys(extra) + ";";
            // Each part added above ends in ";", and at least one was added, so this drops the
            // last semicolon.
            error.pop_back();
            return std::nullopt;
        }
    }
    return table;
}

// The pointer leads into the table's own map, so it must not outlive the table.
const std::string* TextTable::find(const std::string& language, const std::string& key) const {
    auto lang = texts_.find(language);
    if (lang == texts_.end()) return nullptr;
    auto it = lang->second.find(key);
    return it == lang->second.end() ? nullptr : &it->second;
}

std::size_t TextTable::arraySize(const std::string& key) const {
    auto it = arrays_.find(key);
    return it == arrays_.end() ? 0 : it->second;
}

std::vector<std::string> TextTable::keysUnder(const std::string& prefix) const {
    std::vector<std::string> out;
    auto lang = texts_.find(reference());
    if (lang == texts_.end()) return out;
    // The dot keeps neighbours out: "town" must not find "townhall.title".
    const std::string start = prefix + ".";
    // Keys sharing a start lie side by side in the sorted map, so the walk stops at the first that
    // differs. The order is that of strings, not numbers: "lessons.10" comes before "lessons.2".
    for (auto it = lang->second.lower_bound(start); it != lang->second.end() && it->first.starts_with(start);
         ++it)
        out.push_back(it->first);
    return out;
}

}  // namespace kerbside::builder
