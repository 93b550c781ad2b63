/*
 * Turns scene text into a checked document, and a checked document into live objects. SceneParse
 * works as a small state machine, one part per step(): a scan that may split the text into
 * elements, the parsing and checking of those on several threads or in slices, and a finish that
 * compares ids and puts the JSON together again. buildScene then creates objects, ids and
 * components, and sets fields last. Its Builder uses members without testing them, so it must be
 * given JSON that Checker has passed.
 */
#include "engine/scene/scene_loader.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <string_view>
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

// An entry without a usable name is shown by its position: the third child of a root named Car
// becomes "/Car/children[2]".
std::string describe(const json& object, const std::string& parentPath, std::size_t index, const char* list) {
    if (const json* name = object.is_object() ? memberOf(object, "name") : nullptr; name && name->is_string())
        return parentPath + "/" + name->get_ref<const std::string&>();
    return parentPath + "/" + list + "[" + std::to_string(index) + "]";
}

// An object entry's members, found in one pass over its keys (one look-up each would
// search the map nine times an object), and the first key that is none of them.
struct ObjectMembers {
    const json* id = nullptr;
    const json* name = nullptr;
    const json* tag = nullptr;
    const json* active = nullptr;
    const json* position = nullptr;
    const json* rotation = nullptr;
    const json* scale = nullptr;
    const json* components = nullptr;
    const json* children = nullptr;
    const std::string* unknown = nullptr;

    // Needs a JSON object, since key() throws while iterating over anything else; callers test
    // is_object() first or hand in checked JSON. The pointers lead into `o` and are good only
    // while it stays alive and unchanged.
    explicit ObjectMembers(const json& o) {
        using namespace std::string_view_literals;
        for (auto it = o.begin(); it != o.end(); ++it) {
            const std::string_view key = it.key();
            const json* value = &*it;
            if (key == "name"sv)
                name = value;
            else if (key == "position"sv)
                position = value;
            else if (key == "components"sv)
                components = value;
            else if (key == "children"sv)
                children = value;
            else if (key == "rotation"sv)
                rotation = value;
            else if (key == "scale"sv)
                scale = value;
            else if (key == "id"sv)
                id = value;
            else if (key == "tag"sv)
                tag = value;
            else if (key == "active"sv)
                active = value;
            else if (!unknown)
                unknown = &it.key();
        }
    }
};

// The same single pass for a component entry, under the same conditions: the argument must be a
// JSON object and must outlive the pointers.
struct ComponentMembers {
    const json* type = nullptr;
    const json* fields = nullptr;
    const json* enabled = nullptr;
    const std::string* unknown = nullptr;

    explicit ComponentMembers(const json& c) {
        using namespace std::string_view_literals;
        for (auto it = c.begin(); it != c.end(); ++it) {
            const std::string_view key = it.key();
            if (key == "type"sv)
                type = &*it;
            else if (key == "fields"sv)
                fields = &*it;
            else if (key == "enabled"sv)
                enabled = &*it;
            else if (!unknown)
                unknown = &it.key();
        }
    }
};

// Where an object sits in the file, spelled out only when a message or an id needs it:
// the town's thousands of objects are checked without a path string each.
struct Place {
    // Points at the Place held by the enclosing checkObject call, so a Place may not be kept after
    // that call returns. Null for a top-level entry, where path() stops climbing.
    const Place* parent = nullptr;
    const json* object = nullptr;
    std::size_t index = 0;
    const char* list = "";

    std::string path() const {
        return describe(*object, parent ? parent->path() : std::string(), index, list);
    }
};

// Structural checks that need no scene: they run on the loading thread.
class Checker {
  public:
    Checker(const TypeRegistry& types, std::string file) : types_(types), file_(std::move(file)) {}

    // One element of the top-level "objects" or "prefabs" list.
    bool checkElement(const json& element, std::size_t index, const char* list) {
        return checkObject(Place{nullptr, &element, index, list}, 1);
    }
    const std::string& error() const { return error_; }
    // Every id met, with the path of its object, in document order.
    std::vector<std::pair<std::string, std::string>>& ids() { return ids_; }

  private:
    // Returns false so that a check can report and stop in one statement. The callers pass that
    // false straight up, which leaves the first fault in error_.
    bool fail(const std::string& where, const std::string& what) {
        error_ = file_ + (where.empty() ? "" : ": " + where) + ": " + what;
        return false;
    }

    // A missing vector passes, because createTree fills in the default. The size and number tests
    // let createTree index 0 to 2 and convert without looking, and the range test turns away a
    // value such as 1e300 before it is narrowed to float.
    bool checkVector(const json* v, const char* key, const Place& place) {
        if (!v) return true;
        if (!v->is_array() || v->size() != 3)
            return fail(place.path(), std::string("\"") + key + "\" must be [x, y, z]");
        for (const auto& n : *v)
            if (!n.is_number() || !fitsFloat(n.get<double>()))
                return fail(place.path(), std::string("\"") + key +
                                              "\" must hold three numbers within the range of a float");
        return true;
    }

    bool checkObject(const Place& place, int depth) {
        const json& o = *place.object;
        // A top-level entry has depth 1. Testing this before the children are visited bounds the
        // recursion here, and so also that of Place::path() and of createTree, which walks the
        // same tree.
        if (depth > kMaxSceneDepth)
            return fail(place.path(), "objects are nested deeper than " + std::to_string(kMaxSceneDepth));
        if (!o.is_object()) return fail(place.path(), "an object entry must be a JSON object");
        const ObjectMembers m(o);
        if (m.unknown) return fail(place.path(), "unknown key \"" + *m.unknown + "\"");
        if (!m.name || !m.name->is_string()) return fail(place.path(), "\"name\" must be a string");
        if (m.tag && !m.tag->is_string()) return fail(place.path(), "\"tag\" must be a string");
        if (m.active && !m.active->is_boolean())
            return fail(place.path(), "\"active\" must be true or false");
        if (m.id) {
            if (!m.id->is_string() || m.id->get_ref<const std::string&>().empty())
                return fail(place.path(), "\"id\" must be a non-empty string");
            // The path is spelled out even though nothing is wrong yet: duplicates are looked for
            // in finish(), when the chain of Places is gone.
            ids_.push_back({m.id->get<std::string>(), place.path()});
        }
        if (!checkVector(m.position, "position", place) || !checkVector(m.rotation, "rotation", place) ||
            !checkVector(m.scale, "scale", place))
            return false;
        if (m.components) {
            if (!m.components->is_array()) return fail(place.path(), "\"components\" must be an array");
            for (std::size_t i = 0; i < m.components->size(); ++i)
                if (!checkComponent((*m.components)[i], place, i)) return false;
        }
        if (m.children) {
            if (!m.children->is_array()) return fail(place.path(), "\"children\" must be an array");
            for (std::size_t i = 0; i < m.children->size(); ++i)
                if (!checkObject(Place{&place, &(*m.children)[i], i, "children"}, depth + 1)) return false;
        }
        return true;
    }

    bool checkComponent(const json& c, const Place& place, std::size_t index) {
        // The component's place is only spelled out when there is something to report.
        const auto fault = [&](const std::string& what) {
            return fail(place.path() + ": components[" + std::to_string(index) + "]", what);
        };
        if (!c.is_object()) return fault("a component entry must be a JSON object");
        const ComponentMembers m(c);
        if (m.unknown) return fault("unknown key \"" + *m.unknown + "\"");
        if (!m.type || !m.type->is_string()) return fault("\"type\" must be a string");
        const std::string& typeText = m.type->get_ref<const std::string&>();
        const TypeInfo* type = types_.find(typeText);
        if (!type) return fault("unknown component type \"" + typeText + "\"");
        if (m.enabled && !m.enabled->is_boolean()) return fault("\"enabled\" must be true or false");
        if (!m.fields) return true;
        if (!m.fields->is_object()) return fault("\"fields\" must be a JSON object");
        // Only the names are checked here. Values wait for Builder::applyFields, because a
        // reference such as "#door" needs the built scene. This test is also what lets applyFields
        // use the field it looks up without a null test.
        for (const auto& [key, value] : m.fields->items())
            if (!type->field(key))
                return fail(place.path() + ": " + typeText, "unknown field \"" + key + "\"");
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
        // The length test turns away a bare "#", which would otherwise look up an empty id.
        // "#door" is searched as "door". Each null returned here comes with a recorded failure, so
        // the reader of the field can tell what went wrong.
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

// Builds in two passes: createTree for each top-level entry, then applyFields once. A field may
// refer to an object that stands later in the file, so none is read until all objects have their
// ids. Between the passes pendingFields_ holds bare pointers to the components and into the
// document's JSON; neither may be moved or destroyed before applyFields has run.
class Builder {
  public:
    Builder(Runtime& runtime, Scene& scene, std::string file)
        : runtime_(runtime), scene_(scene), file_(std::move(file)) {}

    void createTree(const json& o, SceneObject* parent, bool prefab) {
        const ObjectMembers m(o);
        const std::string& name = m.name->get_ref<const std::string&>();
        // Only the root of a prefab goes through createPrefab. Its descendants have a parent and
        // are created under it like ordinary children, although the prefab flag is passed down to
        // them.
        SceneObject& object =
            prefab && !parent ? scene_.createPrefab(name) : scene_.createObject(name, parent);
        if (m.id) scene_.setId(m.id->get<std::string>(), object);
        if (m.tag) object.setTag(m.tag->get<std::string>());
        if (m.active) object.setActive(m.active->get<bool>());
        auto vec = [](const json* v, Vec3 fallback) {
            if (!v) return fallback;
            return Vec3((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>());
        };
        object.transform().setLocalPosition(vec(m.position, {0, 0, 0}));
        object.transform().setLocalEulerAngles(vec(m.rotation, {0, 0, 0}));
        object.transform().setLocalScale(vec(m.scale, {1, 1, 1}));
        if (m.components) {
            for (const json& c : *m.components) {
                const ComponentMembers cm(c);
                Component& component =
                    object.addComponent(*runtime_.types().find(cm.type->get_ref<const std::string&>()));
                if (cm.enabled) component.setEnabled(cm.enabled->get<bool>());
                if (cm.fields) pendingFields_.push_back({&component, cm.fields});
            }
        }
        if (m.children)
            for (const json& child : *m.children) createTree(child, &object, prefab);
    }

    bool applyFields(std::string& error) {
        // Follows the order in which createTree met the components, parents before their children,
        // and stops at the first field that cannot be read. Fields set up to then stay set, so
        // after a failure the scene is not fit for use.
        for (const auto& [component, fields] : pendingFields_) {
            for (const auto& [key, value] : fields->items()) {
                // A new context for each field, so that nothing recorded for an earlier field can
                // show up in this one's message.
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
    // Set only when the quick scan split the text. Elements from parseWhole arrive already parsed
    // and skip the Elements part, where the span is read.
    TextSpan span;
    json value;
    std::string syntaxError;  // reported first, earliest in the text wins
    // Held back until finish(), so a syntax error elsewhere in the text is reported in preference
    // to a structural one.
    std::string checkError;
    std::vector<std::pair<std::string, std::string>> ids;
};

// Parses `span` of the file's text, naming the fault's position in the whole file.
bool parseJson(std::string_view whole, TextSpan span, const std::string& file, json& out,
               std::string& error) {
    const std::optional<JsonTextFault> fault = parseJsonText(span.of(whole), out);
    if (!fault) return true;
    // The fault's offset counts from the start of the span: offset 12 in a span that begins at
    // 5000 is position 5012 of the file, and that is what gets turned into line and column.
    error = file + ": " + lineAndColumn(whole, span.begin + fault->offset) + ": bad JSON: " + fault->message;
    return false;
}

void checkElement(Element& element, const TypeRegistry& types, const std::string& file) {
    // One Checker per element keeps the error and ids apart, so that elements can be checked at
    // the same time; they share only the type registry and the file name, which are just read
    // here.
    Checker checker(types, file);
    if (!checker.checkElement(element.value, element.index, element.list))
        element.checkError = checker.error();
    element.ids = std::move(checker.ids());
}

// Runs `work(i)` for every i below `count` on up to `threads` threads: this one and
// helpers started through `workers`.
template <class F>
void runSpread(std::size_t count, unsigned threads, Workers& workers, F&& work) {
    // The shared counter hands each index to exactly one thread, and a thread held up by a large
    // element simply takes fewer of them. With 3 items and 2 threads the counter ends at 5, as
    // each thread draws one number past the end before it stops. With 0 or 1 threads no helper
    // starts and the caller does all the work.
    std::atomic<std::size_t> next{0};
    auto drain = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < count;) work(i);
    };
    std::vector<Workers::Job> helpers;
    for (unsigned t = 1; t < threads; ++t) helpers.push_back(workers.start("a scene parse helper", drain));
    drain();
    // The helpers use `next` and `work` by reference, so they must have finished before this frame
    // goes away. Waiting also means the caller may read the results as soon as this returns.
    for (Workers::Job& helper : helpers) helper.wait();
}

// The cores this process may run on, which `taskset` or a container may keep below the
// machine's: more threads than that only take turns, each with its own heap to fill.
unsigned usableCores() {
#ifndef __EMSCRIPTEN__  // a page has no affinity to ask about
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&allowed)));
#endif
    // hardware_concurrency() returns 0 when the number is unknown, hence the floor of 1.
    return std::max(1u, std::thread::hardware_concurrency());
}

std::optional<std::string> checkTopLevel(const json& doc, const std::string& file) {
    if (!doc.is_object()) return file + ": a scene file must be a JSON object";
    // contains() comes before each [] in this function because doc is const, and [] on a const
    // json is undefined for a missing key. "name", "objects" and "prefabs" may be left out;
    // "format" may not.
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
        // Moving the entries out left nulls behind. The list is emptied so that finish() can push
        // the checked elements back without those nulls in front of them.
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
    // Scan leads to Elements when the text was split, or straight to Finish when it was parsed
    // whole. A fault in any part leads to Done with result.error set.
    enum class Part { Scan, Elements, Finish, Done } part = Part::Scan;
    json doc = json::object();
    // Filled during Scan and not resized afterwards, since the threads of the Elements part work
    // on references into it.
    std::vector<Element> elements;
    std::size_t nextElement = 0;
    // Start of the earliest piece found with a syntax error. It begins as the text's size, so the
    // first faulty piece is always earlier.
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
    // No layout means that splitting was not worth it or that the scan could not do it; both cases
    // take the same whole parse, which also words any syntax error. Check errors stay with their
    // elements and do not keep the parse from going on to Finish.
    if (!layout) {
        if (parseWhole(*text, file, doc, elements, result.error))
            for (Element& element : elements) checkElement(element, types, file);
        part = result.error.empty() ? Part::Finish : Part::Done;
        return;
    }
    for (const SceneTextLayout::Member& member : layout->members) {
        if (member.split) {
            // The empty array holds the list's place until finish() fills it: checkTopLevel sees
            // an array, and a list without elements still appears in the document.
            doc[member.key] = json::array();
            for (std::size_t i = 0; i < member.elements.size(); ++i) {
                Element& element = elements.emplace_back();
                // A literal and not a pointer into member.key, because the layout is destroyed
                // when scan() returns while the element lives on.
                element.list = member.key == "objects" ? "objects" : "prefabs";
                element.index = i;
                element.span = member.elements[i];
            }
        } else if (std::string error; !parseJson(*text, member.value, file, doc[member.key], error)) {
            // A bad member does not end the scan. The elements are parsed later but may stand
            // earlier in the text: a fault in an element at 300 must still win over one in a
            // member at 9000.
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
        // Capped by the number of elements too, so three elements never occupy more than three
        // threads. Each call of parseElement writes only to its own element, which is why no lock
        // is needed.
        const auto threads = static_cast<unsigned>(
            std::min<std::size_t>({workers.spread(usableCores()), kMaxParseThreads, elements.size()}));
        runSpread(elements.size(), threads, workers, [&](std::size_t i) { parseElement(elements[i]); });
        nextElement = elements.size();
    } else {
        // Whole objects, until a slice's worth of text is read.
        std::size_t bytes = 0;
        // bytes starts at 0, so each step parses at least one element, even one larger than a
        // slice. The limit is tested between elements, and a step may therefore run past it by
        // part of the last one.
        while (nextElement < elements.size() && bytes < kParseSliceBytes) {
            Element& element = elements[nextElement++];
            parseElement(element);
            bytes += element.span.end - element.span.begin;
        }
    }
    // part stays at Elements, and the next step() goes on from nextElement.
    if (nextElement < elements.size()) return;
    // Chosen by position after all elements are parsed, so the message does not depend on which
    // thread met its fault first.
    for (const Element& element : elements) {
        if (!element.syntaxError.empty() && element.span.begin < firstSyntaxAt) {
            firstSyntaxAt = element.span.begin;
            result.error = element.syntaxError;
        }
    }
    // Comes after the syntax errors, the same precedence as in parseWhole.
    if (result.error.empty())
        if (auto wrong = checkTopLevel(doc, file)) result.error = *wrong;
    part = result.error.empty() ? Part::Finish : Part::Done;
}

void SceneParse::State::finish() {
    // Set first so that the early returns below also leave the parse done.
    part = Part::Done;
    for (const Element& element : elements) {
        if (!element.checkError.empty()) {
            result.error = element.checkError;
            return;
        }
    }
    // One set for objects and prefabs together, so an id must be unique across both lists. The
    // views point at strings in element.ids, which stay untouched while the set is in use. The
    // message names the place of the second use.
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
    // Without a "name" the scene is called after its file: "scenes/town.json" gives "town". This
    // has to be read before doc is moved from on the next line.
    document.name = doc.value("name", std::filesystem::path(file).stem().string());
    document.root = std::move(doc);
    result.document = std::move(document);
}

// Only stores what it is given. The file is read in the first step(), so an unreadable one shows
// up in the result and not here. types and workers are kept by reference and must outlive the
// parse.
SceneParse::SceneParse(const std::filesystem::path& path, const TypeRegistry& types, Workers& workers)
    : state_(std::make_unique<State>(types, workers)) {
    state_->path = path;
    state_->file = path.string();
}

// With the text at hand nothing is read from disk; `file` serves for messages and for the scene's
// default name.
SceneParse::SceneParse(std::string text, std::string file, const TypeRegistry& types, Workers& workers,
                       std::size_t parallelFromBytes)
    : state_(std::make_unique<State>(types, workers)) {
    state_->text = std::move(text);
    state_->file = std::move(file);
    state_->parallelFromBytes = parallelFromBytes;
}

// Defined here because unique_ptr needs the complete State to delete it.
SceneParse::~SceneParse() = default;

// Runs one part and tells whether more remain. The Elements part can take many steps without
// threads. After Done it does nothing and returns false.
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
    // Finishes whatever is left, so take() can be called at any stage. The result is moved out,
    // which makes it good for one call.
    while (step()) {
    }
    return std::move(state_->result);
}

ParseResult parseSceneText(std::string_view text, std::string file, const TypeRegistry& types,
                           std::size_t parallelFromBytes) {
    // Declared before the SceneParse that refers to it, so it is destroyed after it.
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
    // Both lists are built before any field is set, so an object can refer to an id inside a
    // prefab and the other way round. Either list may be absent.
    for (const char* list : {"objects", "prefabs"}) {
        if (!document.root.contains(list)) continue;
        for (const json& o : document.root[list])
            builder.createTree(o, nullptr, std::string_view(list) == "prefabs");
    }
    // On failure the partly set scene is destroyed with its unique_ptr, and the caller gets null
    // and the message.
    if (!builder.applyFields(error)) return nullptr;
    return scene;
}

}  // namespace kerbside
