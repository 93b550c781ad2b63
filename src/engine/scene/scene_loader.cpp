#include "engine/scene/scene_loader.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <unordered_set>

#include "engine/core/json_text.h"
#include "engine/core/runtime.h"
#include "engine/core/workers.h"
#include "engine/scene/scene_text_layout.h"

namespace kerbside {

namespace {

using nlohmann::json;

// The member `key` of a JSON object, or null: one search of its map, where `contains`
// and then `[]` are two (and `[]` with a C string makes a string to search with).
const json* memberOf(const json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

std::string describe(const json& object, const std::string& parentPath, std::size_t index, const char* list) {
    if (const json* name = object.is_object() ? memberOf(object, "name") : nullptr; name && name->is_string())
        return parentPath + "/" + name->get_ref<const std::string&>();
    return parentPath + "/" + list + "[" + std::to_string(index) + "]";
}

// Structural checks that need no scene: they run on the loading thread.
class Checker {
  public:
    Checker(const TypeRegistry& types, std::string file) : types_(types), file_(std::move(file)) {}

    // One element of the top-level "objects" or "prefabs" list.
    bool checkElement(const json& element, std::size_t index, const char* list) {
        return checkObject(element, describe(element, "", index, list), 1);
    }
    const std::string& error() const { return error_; }
    // Every id met, with the path of its object, in document order.
    std::vector<std::pair<std::string, std::string>>& ids() { return ids_; }

  private:
    bool fail(const std::string& where, const std::string& what) {
        error_ = file_ + (where.empty() ? "" : ": " + where) + ": " + what;
        return false;
    }

    bool checkVector(const json& o, const char* key, const std::string& path) {
        const json* v = memberOf(o, key);
        if (!v) return true;
        if (!v->is_array() || v->size() != 3)
            return fail(path, std::string("\"") + key + "\" must be [x, y, z]");
        for (const auto& n : *v)
            if (!n.is_number() || !fitsFloat(n.get<double>()))
                return fail(
                    path, std::string("\"") + key + "\" must hold three numbers within the range of a float");
        return true;
    }

    bool checkObject(const json& o, const std::string& path, int depth) {
        static const std::unordered_set<std::string> keys = {
            "id", "name", "tag", "active", "position", "rotation", "scale", "components", "children"};
        if (depth > kMaxSceneDepth)
            return fail(path, "objects are nested deeper than " + std::to_string(kMaxSceneDepth));
        if (!o.is_object()) return fail(path, "an object entry must be a JSON object");
        for (const auto& [key, value] : o.items())
            if (!keys.contains(key)) return fail(path, "unknown key \"" + key + "\"");
        const json* name = memberOf(o, "name");
        if (!name || !name->is_string()) return fail(path, "\"name\" must be a string");
        if (const json* tag = memberOf(o, "tag"); tag && !tag->is_string())
            return fail(path, "\"tag\" must be a string");
        if (const json* active = memberOf(o, "active"); active && !active->is_boolean())
            return fail(path, "\"active\" must be true or false");
        if (const json* id = memberOf(o, "id")) {
            if (!id->is_string() || id->get_ref<const std::string&>().empty())
                return fail(path, "\"id\" must be a non-empty string");
            ids_.push_back({id->get<std::string>(), path});
        }
        if (!checkVector(o, "position", path) || !checkVector(o, "rotation", path) ||
            !checkVector(o, "scale", path))
            return false;
        if (const json* components = memberOf(o, "components")) {
            if (!components->is_array()) return fail(path, "\"components\" must be an array");
            for (std::size_t i = 0; i < components->size(); ++i)
                if (!checkComponent((*components)[i], path, i)) return false;
        }
        if (const json* children = memberOf(o, "children")) {
            if (!children->is_array()) return fail(path, "\"children\" must be an array");
            for (std::size_t i = 0; i < children->size(); ++i) {
                const json& child = (*children)[i];
                if (!checkObject(child, describe(child, path, i, "children"), depth + 1)) return false;
            }
        }
        return true;
    }

    bool checkComponent(const json& c, const std::string& path, std::size_t index) {
        // The component's place is only spelled out when there is something to report.
        const auto fault = [&](const std::string& what) {
            return fail(path + ": components[" + std::to_string(index) + "]", what);
        };
        if (!c.is_object()) return fault("a component entry must be a JSON object");
        for (const auto& [key, value] : c.items())
            if (key != "type" && key != "fields" && key != "enabled")
                return fault("unknown key \"" + key + "\"");
        const json* typeName = memberOf(c, "type");
        if (!typeName || !typeName->is_string()) return fault("\"type\" must be a string");
        const std::string& typeText = typeName->get_ref<const std::string&>();
        const TypeInfo* type = types_.find(typeText);
        if (!type) return fault("unknown component type \"" + typeText + "\"");
        if (const json* enabled = memberOf(c, "enabled"); enabled && !enabled->is_boolean())
            return fault("\"enabled\" must be true or false");
        const json* fields = memberOf(c, "fields");
        if (!fields) return true;
        if (!fields->is_object()) return fault("\"fields\" must be a JSON object");
        for (const auto& [key, value] : fields->items())
            if (!type->field(key)) return fail(path + ": " + typeText, "unknown field \"" + key + "\"");
        return true;
    }

    const TypeRegistry& types_;
    std::string file_;
    std::vector<std::pair<std::string, std::string>> ids_;
    std::string error_;
};

// Resolves "#id" while fields are set, through the ids the scene keeps.
class BuildContext final : public FieldContext {
  public:
    BuildContext(Runtime& runtime, const Scene& scene) : runtime_(runtime), scene_(scene) {}
    SceneObject* resolveObject(const std::string& reference) override {
        if (reference.size() < 2 || reference[0] != '#') {
            fail("an object reference must be \"#id\", found \"" + reference + "\"");
            return nullptr;
        }
        SceneObject* object = scene_.findById(reference.substr(1));
        if (!object) fail("no object has the id \"" + reference.substr(1) + "\"");
        return object;
    }
    AssetLibrary& assets() override { return runtime_.assets(); }

  private:
    Runtime& runtime_;
    const Scene& scene_;
};

class Builder {
  public:
    Builder(Runtime& runtime, Scene& scene, std::string file)
        : runtime_(runtime), scene_(scene), file_(std::move(file)) {}

    void createTree(const json& o, SceneObject* parent, bool prefab) {
        const std::string& name = memberOf(o, "name")->get_ref<const std::string&>();
        SceneObject& object =
            prefab && !parent ? scene_.createPrefab(name) : scene_.createObject(name, parent);
        if (const json* id = memberOf(o, "id")) scene_.setId(id->get<std::string>(), object);
        if (const json* tag = memberOf(o, "tag")) object.setTag(tag->get<std::string>());
        if (const json* active = memberOf(o, "active")) object.setActive(active->get<bool>());
        auto vec = [&](const char* key, Vec3 fallback) {
            const json* v = memberOf(o, key);
            if (!v) return fallback;
            return Vec3((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>());
        };
        object.transform().setLocalPosition(vec("position", {0, 0, 0}));
        object.transform().setLocalEulerAngles(vec("rotation", {0, 0, 0}));
        object.transform().setLocalScale(vec("scale", {1, 1, 1}));
        if (const json* components = memberOf(o, "components")) {
            for (const json& c : *components) {
                const std::string& type = memberOf(c, "type")->get_ref<const std::string&>();
                Component& component = object.addComponent(*runtime_.types().find(type));
                if (const json* enabled = memberOf(c, "enabled")) component.setEnabled(enabled->get<bool>());
                if (const json* fields = memberOf(c, "fields"))
                    pendingFields_.push_back({&component, fields});
            }
        }
        if (const json* children = memberOf(o, "children"))
            for (const json& child : *children) createTree(child, &object, prefab);
    }

    bool applyFields(std::string& error) {
        for (const auto& [component, fields] : pendingFields_) {
            for (const auto& [key, value] : fields->items()) {
                BuildContext ctx(runtime_, scene_);
                const FieldInfo* field = component->typeInfo().field(key);
                if (!field->read(*component, value, ctx)) {
                    error = file_ + ": " + component->gameObject().path() + ": " + component->typeName() +
                            "." + ctx.error();
                    return false;
                }
            }
        }
        return true;
    }

  private:
    struct PendingFields {
        Component* component;
        const json* fields;
    };
    Runtime& runtime_;
    Scene& scene_;
    std::string file_;
    std::vector<PendingFields> pendingFields_;
};

}  // namespace

namespace {

// One element of "objects" or "prefabs": parsed and checked on its own, possibly on a
// worker thread of its own.
struct Element {
    const char* list = "";
    std::size_t index = 0;
    TextSpan span;
    json value;
    std::string syntaxError;  // reported first, earliest in the text wins
    std::string checkError;
    std::vector<std::pair<std::string, std::string>> ids;
};

// Parses `span` of the file's text, naming the fault's position in the whole file.
bool parseJson(std::string_view whole, TextSpan span, const std::string& file, json& out,
               std::string& error) {
    const std::optional<JsonTextFault> fault = parseJsonText(span.of(whole), out);
    if (!fault) return true;
    error = file + ": " + lineAndColumn(whole, span.begin + fault->offset) + ": bad JSON: " + fault->message;
    return false;
}

void checkElement(Element& element, const TypeRegistry& types, const std::string& file) {
    Checker checker(types, file);
    if (!checker.checkElement(element.value, element.index, element.list))
        element.checkError = checker.error();
    element.ids = std::move(checker.ids());
}

// Runs `work(i)` for every i below `count` on up to `threads` threads: this one and
// helpers started through `workers`.
template <class F>
void runSpread(std::size_t count, unsigned threads, Workers& workers, F&& work) {
    std::atomic<std::size_t> next{0};
    auto drain = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < count;) work(i);
    };
    std::vector<Workers::Job> helpers;
    for (unsigned t = 1; t < threads; ++t) helpers.push_back(workers.start("a scene parse helper", drain));
    drain();
    for (Workers::Job& helper : helpers) helper.wait();
}

// The cores this process may run on, which `taskset` or a container may keep below the
// machine's: more threads than that only take turns, each with its own heap to fill.
unsigned usableCores() {
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&allowed)));
    return std::max(1u, std::thread::hardware_concurrency());
}

std::optional<std::string> checkTopLevel(const json& doc, const std::string& file) {
    if (!doc.is_object()) return file + ": a scene file must be a JSON object";
    if (!doc.contains("format") || !doc["format"].is_string() ||
        doc["format"].get<std::string>() != kSceneFormat)
        return file + ": \"format\" must be \"" + std::string(kSceneFormat) + "\"";
    for (const auto& [key, value] : doc.items())
        if (key != "format" && key != "name" && key != "objects" && key != "prefabs")
            return file + ": unknown top-level key \"" + key + "\"";
    if (doc.contains("name") && !doc["name"].is_string()) return file + ": \"name\" must be a string";
    for (const char* list : {"objects", "prefabs"})
        if (doc.contains(list) && !doc[list].is_array()) return file + ": \"" + list + "\" must be an array";
    return std::nullopt;
}

// The whole text in one parse, when the quick scan could not split it.
bool parseWhole(std::string_view text, const std::string& file, json& doc, std::vector<Element>& elements,
                std::string& error) {
    if (!parseJson(text, {0, text.size()}, file, doc, error)) return false;
    if (auto wrong = checkTopLevel(doc, file)) {
        error = *wrong;
        return false;
    }
    for (const char* list : {"objects", "prefabs"}) {
        if (!doc.contains(list)) continue;
        for (std::size_t i = 0; i < doc[list].size(); ++i) {
            Element& element = elements.emplace_back();
            element.list = list;
            element.index = i;
            element.value = std::move(doc[list][i]);
        }
        doc[list] = json::array();
    }
    return true;
}

}  // namespace

// ---- a parse in parts ---------------------------------------------------------

struct SceneParse::State {
    State(const TypeRegistry& t, Workers& w) : types(t), workers(w) {}
    const TypeRegistry& types;
    Workers& workers;
    std::filesystem::path path;  // read in the first part when there is no text yet
    std::optional<std::string> text;
    std::string file;
    std::size_t parallelFromBytes = kParallelParseBytes;
    enum class Part { Scan, Elements, Finish, Done } part = Part::Scan;
    json doc = json::object();
    std::vector<Element> elements;
    std::size_t nextElement = 0;
    std::size_t firstSyntaxAt = 0;
    ParseResult result;

    void scan();
    void elementsPart();
    void finish();
    void parseElement(Element& element) {
        if (parseJson(*text, element.span, file, element.value, element.syntaxError))
            checkElement(element, types, file);
    }
};

void SceneParse::State::scan() {
    if (!text) {
        text = readFileText(path);
        if (!text) {
            result.error = path.string() + ": cannot be read";
            part = Part::Done;
            return;
        }
    }
    firstSyntaxAt = text->size();
    // The quick scan pays when its pieces are parsed side by side, or one slice at a time
    // without threads; on one thread in one go it would be a tenth of the parse again.
    const bool worth =
        text->size() >= parallelFromBytes && (!workers.threaded() || workers.spread(usableCores()) > 1);
    const std::optional<SceneTextLayout> layout = worth ? scanSceneText(*text) : std::nullopt;
    if (!layout) {
        if (parseWhole(*text, file, doc, elements, result.error))
            for (Element& element : elements) checkElement(element, types, file);
        part = result.error.empty() ? Part::Finish : Part::Done;
        return;
    }
    for (const SceneTextLayout::Member& member : layout->members) {
        if (member.split) {
            doc[member.key] = json::array();
            for (std::size_t i = 0; i < member.elements.size(); ++i) {
                Element& element = elements.emplace_back();
                element.list = member.key == "objects" ? "objects" : "prefabs";
                element.index = i;
                element.span = member.elements[i];
            }
        } else if (std::string error; !parseJson(*text, member.value, file, doc[member.key], error)) {
            if (member.value.begin < firstSyntaxAt) {
                firstSyntaxAt = member.value.begin;
                result.error = error;
            }
        }
    }
    part = Part::Elements;
}

void SceneParse::State::elementsPart() {
    if (workers.threaded()) {
        const auto threads = static_cast<unsigned>(
            std::min<std::size_t>({workers.spread(usableCores()), kMaxParseThreads, elements.size()}));
        runSpread(elements.size(), threads, workers, [&](std::size_t i) { parseElement(elements[i]); });
        nextElement = elements.size();
    } else {
        // Whole objects, until a slice's worth of text is read.
        std::size_t bytes = 0;
        while (nextElement < elements.size() && bytes < kParseSliceBytes) {
            Element& element = elements[nextElement++];
            parseElement(element);
            bytes += element.span.end - element.span.begin;
        }
    }
    if (nextElement < elements.size()) return;
    for (const Element& element : elements) {
        if (!element.syntaxError.empty() && element.span.begin < firstSyntaxAt) {
            firstSyntaxAt = element.span.begin;
            result.error = element.syntaxError;
        }
    }
    if (result.error.empty())
        if (auto wrong = checkTopLevel(doc, file)) result.error = *wrong;
    part = result.error.empty() ? Part::Finish : Part::Done;
}

void SceneParse::State::finish() {
    part = Part::Done;
    for (const Element& element : elements) {
        if (!element.checkError.empty()) {
            result.error = element.checkError;
            return;
        }
    }
    std::unordered_set<std::string_view> ids;
    for (const Element& element : elements) {
        for (const auto& [id, where] : element.ids) {
            if (!ids.insert(id).second) {
                result.error = file + ": " + where + ": id \"" + id + "\" is used twice";
                return;
            }
        }
    }
    for (Element& element : elements) doc[element.list].push_back(std::move(element.value));
    SceneDocument document;
    document.file = file;
    document.name = doc.value("name", std::filesystem::path(file).stem().string());
    document.root = std::move(doc);
    result.document = std::move(document);
}

SceneParse::SceneParse(const std::filesystem::path& path, const TypeRegistry& types, Workers& workers)
    : state_(std::make_unique<State>(types, workers)) {
    state_->path = path;
    state_->file = path.string();
}

SceneParse::SceneParse(std::string text, std::string file, const TypeRegistry& types, Workers& workers,
                       std::size_t parallelFromBytes)
    : state_(std::make_unique<State>(types, workers)) {
    state_->text = std::move(text);
    state_->file = std::move(file);
    state_->parallelFromBytes = parallelFromBytes;
}

SceneParse::~SceneParse() = default;

bool SceneParse::step() {
    State& s = *state_;
    switch (s.part) {
        case State::Part::Scan:
            s.scan();
            break;
        case State::Part::Elements:
            s.elementsPart();
            break;
        case State::Part::Finish:
            s.finish();
            break;
        case State::Part::Done:
            break;
    }
    return s.part != State::Part::Done;
}

bool SceneParse::done() const {
    return state_->part == State::Part::Done;
}

ParseResult SceneParse::take() {
    while (step()) {
    }
    return std::move(state_->result);
}

ParseResult parseSceneText(std::string_view text, std::string file, const TypeRegistry& types,
                           std::size_t parallelFromBytes) {
    Workers workers;
    return SceneParse(std::string(text), std::move(file), types, workers, parallelFromBytes).take();
}

ParseResult parseSceneFile(const std::filesystem::path& path, const TypeRegistry& types) {
    Workers workers;
    return SceneParse(path, types, workers).take();
}

std::unique_ptr<Scene> buildScene(Runtime& runtime, const SceneDocument& document, int buildIndex,
                                  std::string& error) {
    auto scene = std::make_unique<Scene>(runtime, document.name, buildIndex);
    Builder builder(runtime, *scene, document.file);
    for (const char* list : {"objects", "prefabs"}) {
        if (!document.root.contains(list)) continue;
        for (const json& o : document.root[list])
            builder.createTree(o, nullptr, std::string_view(list) == "prefabs");
    }
    if (!builder.applyFields(error)) return nullptr;
    return scene;
}

}  // namespace kerbside
