/*
 * Turns content JSON with variables, texts, includes, templates and loops into plain JSON.
 * Templates are registered first with addTemplates(); expand() then walks a node through value(),
 * which calls itself for members and items, sends strings to text() and gives directive objects to
 * include(), use() or repeat(). The file, path, object and depth members record where the walk is,
 * so that messages can name the place. Any fault leaves through fail() as an exception that
 * expand() turns into its error text.
 */
#include "expander.h"

#include "json_member.h"

namespace kerbside::builder {
namespace {

// Templates and includes may use each other; deeper than this is a loop in the content.
constexpr int kMaxDepth = 64;

}  // namespace

Expander::Expander(ContentFiles& files, const TextTable& texts, Json globals)
    : files_(files), texts_(texts), globals_(std::move(globals)) {}

// Template names are shared by all the files added, so a name may be defined once in total. On a
// fault it stops there, and the templates registered before it stay.
bool Expander::addTemplates(const std::string& file, std::string& error) {
    std::optional<Json> json = files_.read(file, error);
    if (!json) return false;
    if (!json->is_object()) {
        error = file + ": templates are one JSON object of name -> template";
        return false;
    }
    for (const auto& [name, t] : json->items()) {
        const std::string where = file + ": template \"" + name + "\"";
        if (templates_.contains(name)) {
            error = where + " is defined twice (first in " + templates_[name].file + ")";
            return false;
        }
        if (!t.is_object() || !t.contains("body") || !hasOnly(t, {"required", "defaults", "body", "about"})) {
            error = where + ": expected {\"required\": [...], \"defaults\": {...}, \"body\": ...}";
            return false;
        }
        Template tpl;
        tpl.file = file;
        // The body is stored unexpanded, because its expressions depend on the parameters of each
        // use. Defaults are stored as written too, and use() passes them on without expanding
        // them.
        tpl.body = t["body"];
        if (t.contains("defaults")) {
            if (!t["defaults"].is_object()) {
                error = where + ": \"defaults\" is an object";
                return false;
            }
            tpl.defaults = t["defaults"];
        }
        if (t.contains("required")) {
            if (!t["required"].is_array()) {
                error = where + ": \"required\" is an array of names";
                return false;
            }
            for (const auto& r : t["required"]) {
                if (!r.is_string()) {
                    error = where + ": \"required\" is an array of names";
                    return false;
                }
                tpl.required.push_back(r.get<std::string>());
            }
        }
        templates_.emplace(name, std::move(tpl));
    }
    return true;
}

std::optional<Json> Expander::expand(const Json& node, const std::string& file, const std::string& at,
                                     std::string& error) {
    // A failure leaves these stacks as they were at the throw, since the pops are skipped;
    // resetting them here keeps an earlier failed call from leaking into this one's messages.
    fileStack_ = {file};
    path_.clear();
    objects_.clear();
    if (!at.empty()) path_.push_back(at);
    depth_ = 0;
    try {
        const Scope top{&globals_, nullptr};
        return value(node, top);
    } catch (const Failure& f) {
        error = f.message;
        return std::nullopt;
    }
}

// Never returns. Callers rely on that: the code after a failed check goes on as if the check had
// held.
void Expander::fail(const std::string& message) const {
    throw Failure{place() + ": " + message};
}

// Names the innermost file with the path inside it, then the files that led there, nearest first.
// With "scene.json" then "car.json" on the stack and the steps ".parts", "[2]", ".name", it gives
// "car.json: parts[2].name (from scene.json)".
std::string Expander::place() const {
    std::string p = fileStack_.empty() ? "" : fileStack_.back();
    std::string inside;
    for (const auto& step : path_) inside += step;
    if (!inside.empty()) p += ": " + (inside.front() == '.' ? inside.substr(1) : inside);
    for (std::size_t i = fileStack_.size(); i-- > 1;) p += " (from " + fileStack_[i - 1] + ")";
    return p;
}

// Expands one node and returns a new one; numbers, booleans and null come back unchanged.
// Directives are tried before plain members, so "include", "use" and "repeat" cannot serve as
// ordinary keys.
Json Expander::value(const Json& node, const Scope& scope) {
    if (node.is_string()) return text(node.get<std::string>(), scope);
    if (node.is_array()) {
        Json out = Json::array();
        for (std::size_t i = 0; i < node.size(); ++i) {
            path_.push_back("[" + std::to_string(i) + "]");
            element(node[i], scope, out);
            path_.pop_back();
        }
        return out;
    }
    if (!node.is_object()) return node;
    if (std::optional<Json> d = directive(node, scope)) return *d;
    // Objects are named in messages by their names, as the scene shows them.
    const bool named = node.contains("name") && node["name"].is_string();
    if (named) {
        path_.push_back(".name");
        // The name is expanded before it is pushed, so a fault in the name itself is reported
        // under the enclosing objects. The member loop below expands it again for the output.
        objects_.push_back(textOf(text(node["name"].get<std::string>(), scope)));
        path_.pop_back();
    }
    Json out = Json::object();
    for (const auto& [key, v] : node.items()) {
        if (key == "about") continue;  // a note for the content's readers
        path_.push_back("." + key);
        out[key] = value(v, scope);
        path_.pop_back();
    }
    if (named) objects_.pop_back();
    return out;
}

// Splices a directive's list into the list around it: ["a", {repeat giving "b", "c"}, "d"] becomes
// ["a", "b", "c", "d"]. A list written out in the content stays nested, which is why the test
// looks at the node and not at its result.
void Expander::element(const Json& node, const Scope& scope, Json& out) {
    const bool isDirective =
        node.is_object() && (node.contains("include") || node.contains("use") || node.contains("repeat"));
    Json v = value(node, scope);
    if (isDirective && v.is_array()) {
        for (auto& item : v) out.push_back(std::move(item));
    } else {
        out.push_back(std::move(v));
    }
}

std::optional<Json> Expander::directive(const Json& node, const Scope& scope) {
    if (node.contains("include")) return include(node, scope);
    if (node.contains("use")) return use(node, scope);
    if (node.contains("repeat")) return repeat(node, scope);
    return std::nullopt;
}

// Expands another content file in place of the node. The file sees the names in "with" first and
// then everything the including place can see, unlike a template.
Json Expander::include(const Json& node, const Scope& scope) {
    if (!hasOnly(node, {"include", "with"}) || !node["include"].is_string())
        fail("expected {\"include\": \"file\", \"with\": {...}}");
    Json with = Json::object();
    if (node.contains("with")) {
        path_.push_back(".with");
        // Expanded in the caller's scope before the file is entered, so faults here point at the
        // caller.
        with = value(node["with"], scope);
        path_.pop_back();
        if (!with.is_object()) fail("\"with\" is an object of names and values");
    }
    const std::string name = text(node["include"].get<std::string>(), scope).get<std::string>();
    std::string error;
    std::optional<Json> content = files_.read(name, error);
    if (!content) fail(error);
    // Includes and templates share this counter. A file that includes itself ends here with a
    // message instead of exhausting the call stack.
    if (++depth_ > kMaxDepth) fail("includes and templates nest deeper than " + std::to_string(kMaxDepth));
    fileStack_.push_back(name);
    // The path is set aside so that messages count from the top of the included file, and put back
    // afterwards.
    auto savedPath = std::move(path_);
    path_.clear();
    const Scope inner{&with, &scope};
    Json out = value(*content, inner);
    path_ = std::move(savedPath);
    fileStack_.pop_back();
    --depth_;
    return out;
}

// Expands a template's body with its parameters. The template's name is taken literally: an
// expression in it is not evaluated.
Json Expander::use(const Json& node, const Scope& scope) {
    if (!hasOnly(node, {"use", "with"}) || !node["use"].is_string())
        fail("expected {\"use\": \"template\", \"with\": {...}}");
    const std::string name = node["use"].get<std::string>();
    auto it = templates_.find(name);
    if (it == templates_.end()) fail("no template is named \"" + name + "\"");
    const Template& tpl = it->second;
    // Starts from the defaults and lets "with" overwrite them: defaults {"size": 1, "lit": true}
    // with {"size": 3} give size 3 and lit true.
    Json params = tpl.defaults;
    if (node.contains("with")) {
        path_.push_back(".with");
        Json with = value(node["with"], scope);
        path_.pop_back();
        if (!with.is_object()) fail("\"with\" is an object of names and values");
        for (const auto& [key, v] : with.items()) {
            // Only names listed in the defaults or in "required" are accepted, so a misspelt
            // parameter is an error rather than silently ignored.
            const bool known = tpl.defaults.contains(key) ||
                               std::find(tpl.required.begin(), tpl.required.end(), key) != tpl.required.end();
            if (!known) fail("template \"" + name + "\" has no parameter \"" + key + "\"");
            params[key] = v;
        }
    }
    for (const auto& r : tpl.required)
        if (!params.contains(r)) fail("template \"" + name + "\" needs \"" + r + "\"");
    if (++depth_ > kMaxDepth) fail("includes and templates nest deeper than " + std::to_string(kMaxDepth));
    fileStack_.push_back(tpl.file + " template \"" + name + "\"");
    auto savedPath = std::move(path_);
    path_.clear();
    // The body sees its parameters and then the globals, not the caller's variables; those must be
    // passed through "with". The same template therefore gives the same result wherever equal
    // parameters are passed.
    const Scope globals{&globals_, nullptr};
    const Scope inner{&params, &globals};
    Json out = value(tpl.body, inner);
    path_ = std::move(savedPath);
    fileStack_.pop_back();
    --depth_;
    return out;
}

// Returns a list with the expansion of "each" for every item. The items come from text keys, a
// list or a count, tried in that order.
Json Expander::repeat(const Json& node, const Scope& scope) {
    if (!hasOnly(node, {"repeat", "each"}) || !node.contains("each") || !node["repeat"].is_object())
        fail("expected {\"repeat\": {\"as\": ..., \"count\": ...}, \"each\": ...}");
    path_.push_back(".repeat");
    // Only the loop's description is expanded here, so its count or list may come from outer
    // variables. "each" stays raw until its variables exist.
    const Json loop = value(node["repeat"], scope);
    path_.pop_back();
    if (!loop.contains("as") || !loop["as"].is_string()) fail("\"repeat\" needs \"as\": the variable's name");
    const std::string as = loop["as"].get<std::string>();
    Json items = Json::array();
    if (loop.contains("keysUnder")) {
        if (!hasOnly(loop, {"as", "index", "keysUnder"}) || !loop["keysUnder"].is_string())
            fail("\"repeat\" over text keys is {\"as\": ..., \"index\": ..., \"keysUnder\": \"prefix\"}");
        const std::string prefix = loop["keysUnder"].get<std::string>();
        for (const std::string& key : texts_.keysUnder(prefix)) items.push_back(key);
        // A prefix without keys is a fault, whereas an empty list or a count of 0 gives an empty
        // result.
        if (items.empty()) fail("no text key starts with \"" + prefix + ".\"");
    } else if (loop.contains("in")) {
        if (!hasOnly(loop, {"as", "index", "in"}) || !loop["in"].is_array())
            fail("\"repeat\" over a list is {\"as\": ..., \"index\": ..., \"in\": [...]}");
        items = loop["in"];
    } else {
        if (!hasOnly(loop, {"as", "from", "count"}) || !loop.contains("count") ||
            !loop["count"].is_number_integer())
            fail("\"repeat\" over numbers is {\"as\": ..., \"from\": n, \"count\": n}");
        const std::int64_t from =
            loop.contains("from") && loop["from"].is_number_integer() ? loop["from"].get<std::int64_t>() : 0;
        const std::int64_t count = loop["count"].get<std::int64_t>();
        constexpr std::int64_t kMaxCount = 100000;
        // Checked before the items are built, which bounds their number and keeps from + i far
        // from overflow. From 5 with a count of 3 gives 5, 6, 7.
        if (count < 0 || count > kMaxCount || from < -kMaxCount || from > kMaxCount)
            fail("\"repeat\" counts from -100000 to 100000, 0 to 100000 times");
        for (std::int64_t i = 0; i < count; ++i) items.push_back(from + i);
    }
    Json out = Json::array();
    for (std::size_t i = 0; i < items.size(); ++i) {
        Json vars = Json::object();
        vars[as] = items[i];
        if (loop.contains("index")) {
            if (!loop["index"].is_string()) fail("\"index\" is the name of the position's variable");
            // The position counts from 0.
            vars[loop["index"].get<std::string>()] = i;
        }
        // The parent link lets an inner loop use the variables of the loops around it.
        const Scope inner{&vars, &scope};
        path_.push_back(".each(" + as + "=" + textOf(items[i]) + ")");
        // Going through element() flattens a loop directly inside "each" into this one's list.
        element(node["each"], inner, out);
        path_.pop_back();
    }
    return out;
}

// Expressions are replaced before text keys, so a key can be built from variables: with id "van",
// "{{car.${id}.name}}" first becomes "{{car.van.name}}" and is then looked up.
Json Expander::text(const std::string& s, const Scope& scope) {
    // Searches from the innermost scope outwards, so an inner variable hides an outer one of the
    // same name.
    const VariableLookup lookup = [&scope](std::string_view name) -> const Json* {
        for (const Scope* sc = &scope; sc; sc = sc->parent)
            if (sc->vars && sc->vars->contains(name)) return &sc->vars->at(std::string(name));
        return nullptr;
    };
    // A text that is one expression becomes the expression's value, of any type.
    if (s.size() > 3 && s.starts_with("${") && s.back() == '}' && s.find('}') == s.size() - 1) {
        // With n = 2, "${n + 1}" gives the number 3, not the text "3". The search for the first
        // brace keeps "${a}-${b}" out of this branch. The value is returned as it is, without
        // passing through texts().
        ExpressionResult r = evaluate(std::string_view(s).substr(2, s.size() - 3), lookup);
        if (!r.error.empty()) fail(r.error);
        return r.value;
    }
    std::string out;
    std::size_t pos = 0;
    while (pos < s.size()) {
        const std::size_t start = s.find("${", pos);
        if (start == std::string::npos) {
            out += s.substr(pos);
            break;
        }
        // The first closing brace ends the expression, so an expression cannot contain one.
        const std::size_t end = s.find('}', start);
        if (end == std::string::npos) fail("\"${\" without its \"}\" in \"" + s + "\"");
        out += s.substr(pos, start - pos);
        ExpressionResult r = evaluate(std::string_view(s).substr(start + 2, end - start - 2), lookup);
        if (!r.error.empty()) fail(r.error);
        out += textOf(r.value);
        // Goes on after the brace in the source text, so "${" inside an inserted value is not
        // evaluated again.
        pos = end + 1;
    }
    return texts(out);
}

std::string Expander::texts(const std::string& s) {
    std::string out;
    std::size_t pos = 0;
    while (pos < s.size()) {
        const std::size_t start = s.find("{{", pos);
        if (start == std::string::npos) {
            out += s.substr(pos);
            break;
        }
        const std::size_t end = s.find("}}", start);
        if (end == std::string::npos) fail("\"{{\" without its \"}}\" in \"" + s + "\"");
        out += s.substr(pos, start - pos);
        std::string key = s.substr(start + 2, end - start - 2);
        std::string language = texts_.reference();
        const std::size_t colon = key.find(':');
        // The first colon separates language from key: "{{de:menu.start}}" reads "menu.start" in
        // "de". A key that contains a colon therefore needs its language in front.
        if (colon != std::string::npos) {
            language = key.substr(0, colon);
            key = key.substr(colon + 1);
        }
        out += textFor(language, key, colon != std::string::npos);
        pos = end + 2;
    }
    return out;
}

// A text a scene shows in the reference language is switched to every other language
// while the game runs, so it must be there, and not blank, in all of them; a text asked
// for in one language (`{{de:key}}`) must be there in that one.
const std::string& Expander::textFor(const std::string& language, const std::string& key,
                                     bool onlyThisLanguage) {
    // A missing key and an unknown language get different messages, as they are mended in
    // different places.
    const std::string* found = texts_.find(language, key);
    if (!found) {
        const bool known = std::find(texts_.languages().begin(), texts_.languages().end(), language) !=
                           texts_.languages().end();
        fail(known ? objectNamed() + "the text \"" + key + "\" is not in " + language + ".json"
                   : objectNamed() + "the text \"" + key + "\" asks for \"" + language +
                         "\", which is not one of the scene's languages");
    }
    const std::vector<std::string> all = texts_.languages();
    for (const std::string& other : onlyThisLanguage ? std::vector<std::string>{language} : all) {
        const std::string* t = texts_.find(other, key);
        // A text absent from another language is reported as blank too; an empty text or one of
        // only spaces, tabs and newlines counts as blank.
        if (!t || t->find_first_not_of(" \t\n") == std::string::npos)
            fail(objectNamed() + "the text \"" + key + "\" is blank in " + other + ".json");
    }
    return *found;
}

// Joins the names of the enclosing objects, outermost first, as in "object "Car/Wheel": ", ready
// to go in front of a message; it is empty outside any named object. Unlike the path, the names
// are kept across includes and templates.
std::string Expander::objectNamed() const {
    if (objects_.empty()) return "";
    std::string path;
    for (const std::string& name : objects_) path += (path.empty() ? "" : "/") + name;
    return "object \"" + path + "\": ";
}

}  // namespace kerbside::builder
