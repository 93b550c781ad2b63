#pragma once
// Expands the content's layout language into plain scene JSON. Anywhere in a layout:
//
//   {"include": "frontend/menu/garage.json", "with": {...}}   the file's content
//   {"use": "button", "with": {"name": "Play", ...}}            a template's body
//   {"repeat": {"as": "i", "from": 0, "count": 40}, "each": X}  X for i = 0 .. 39
//   {"repeat": {"as": "day", "index": "i", "in": [...]}, "each": X}
//   {"repeat": {"as": "key", "keysUnder": "town"}, "each": X}   X for every text key
//                                                                under "town."
//
// In an array, a directive that yields an array is spliced into it. In text, "${expr}"
// is replaced by the expression's value (expression.h; a text that is one "${...}"
// becomes the value itself, so a template can pass numbers, arrays and bindings), then
// "{{key}}" by the reference language's text and "{{de:key}}" by German's. A "{{key}}"
// must be there and not blank in every language, since the game switches it to each;
// an error names the object (by its names from the root) and the key.
//
// "about" keys are notes for whoever reads the content and are left out of the scene.
// Templates are read from files of {"name": {"required": [...], "defaults": {...},
// "body": X}}; a body sees its parameters and the recipe's global variables only.
// Every error names the file and the path inside it.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content_files.h"
#include "text_table.h"

namespace kerbside::builder {

struct Template {
    std::string file;
    std::vector<std::string> required;
    Json defaults = Json::object();
    Json body;
};

class Expander {
  public:
    Expander(ContentFiles& files, const TextTable& texts, Json globals);

    // Reads the templates of one file; false with `error` on a bad or repeated template.
    bool addTemplates(const std::string& file, std::string& error);
    // The expanded form of `node`, found at `at` in `file` ("objects"); nullopt with
    // `error` naming the place.
    std::optional<Json> expand(const Json& node, const std::string& file, const std::string& at,
                               std::string& error);

  private:
    struct Scope {
        const Json* vars;
        const Scope* parent;
    };
    struct Failure {
        std::string message;
    };

    Json value(const Json& node, const Scope& scope);
    // Expands one array element; directives may yield several.
    void element(const Json& node, const Scope& scope, Json& out);
    std::optional<Json> directive(const Json& node, const Scope& scope);
    Json include(const Json& node, const Scope& scope);
    Json use(const Json& node, const Scope& scope);
    Json repeat(const Json& node, const Scope& scope);
    Json text(const std::string& s, const Scope& scope);
    std::string texts(const std::string& s);
    const std::string& textFor(const std::string& language, const std::string& key, bool onlyThisLanguage);
    // "object \"Canvas/Verdicts/RedLight\": " for the objects being expanded, or "".
    std::string objectNamed() const;
    [[noreturn]] void fail(const std::string& message) const;
    std::string place() const;

    ContentFiles& files_;
    const TextTable& texts_;
    Json globals_;
    std::map<std::string, Template> templates_;
    std::vector<std::string> fileStack_;
    std::vector<std::string> path_;
    std::vector<std::string> objects_;  // names of the objects being expanded, outermost first
    int depth_ = 0;
};

}  // namespace kerbside::builder
