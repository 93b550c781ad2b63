#include "engine/scene/scene_loader.h"

#include <fstream>
#include <sstream>
#include <unordered_set>

#include "engine/core/runtime.h"

namespace kerbside {

namespace {

using nlohmann::json;

// "line 3, column 14" for a byte offset into the text.
std::string lineAndColumn(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string describe(const json& object, const std::string& parentPath, std::size_t index, const char* list) {
    if (object.is_object() && object.contains("name") && object["name"].is_string())
        return parentPath + "/" + object["name"].get<std::string>();
    return parentPath + "/" + list + "[" + std::to_string(index) + "]";
}

// Structural checks that need no scene: they run on the loading thread.
class Checker {
public:
    Checker(const TypeRegistry& types, std::string file) : types_(types), file_(std::move(file)) {}

    bool checkList(const json& doc, const char* key) {
        if (!doc.contains(key)) return true;
        if (!doc[key].is_array()) return fail("", std::string("\"") + key + "\" must be an array");
        for (std::size_t i = 0; i < doc[key].size(); ++i)
            if (!checkObject(doc[key][i], describe(doc[key][i], "", i, key), 1)) return false;
        return true;
    }
    const std::string& error() const { return error_; }

private:
    bool fail(const std::string& where, const std::string& what) {
        error_ = file_ + (where.empty() ? "" : ": " + where) + ": " + what;
        return false;
    }

    bool checkVector(const json& o, const char* key, const std::string& path) {
        if (!o.contains(key)) return true;
        const json& v = o[key];
        if (!v.is_array() || v.size() != 3) return fail(path, std::string("\"") + key + "\" must be [x, y, z]");
        for (const auto& n : v)
            if (!n.is_number() || !fitsFloat(n.get<double>()))
                return fail(path, std::string("\"") + key + "\" must hold three numbers within the range of a float");
        return true;
    }

    bool checkObject(const json& o, const std::string& path, int depth) {
        static const std::unordered_set<std::string> keys = {"id",       "name",  "tag",        "active",  "position",
                                                             "rotation", "scale", "components", "children"};
        if (depth > kMaxSceneDepth) return fail(path, "objects are nested deeper than " + std::to_string(kMaxSceneDepth));
        if (!o.is_object()) return fail(path, "an object entry must be a JSON object");
        for (const auto& [key, value] : o.items())
            if (!keys.contains(key)) return fail(path, "unknown key \"" + key + "\"");
        if (!o.contains("name") || !o["name"].is_string()) return fail(path, "\"name\" must be a string");
        if (o.contains("tag") && !o["tag"].is_string()) return fail(path, "\"tag\" must be a string");
        if (o.contains("active") && !o["active"].is_boolean()) return fail(path, "\"active\" must be true or false");
        if (o.contains("id")) {
            if (!o["id"].is_string() || o["id"].get<std::string>().empty()) return fail(path, "\"id\" must be a non-empty string");
            if (!ids_.insert(o["id"].get<std::string>()).second)
                return fail(path, "id \"" + o["id"].get<std::string>() + "\" is used twice");
        }
        if (!checkVector(o, "position", path) || !checkVector(o, "rotation", path) || !checkVector(o, "scale", path))
            return false;
        if (o.contains("components")) {
            if (!o["components"].is_array()) return fail(path, "\"components\" must be an array");
            for (std::size_t i = 0; i < o["components"].size(); ++i)
                if (!checkComponent(o["components"][i], path, i)) return false;
        }
        if (o.contains("children")) {
            if (!o["children"].is_array()) return fail(path, "\"children\" must be an array");
            for (std::size_t i = 0; i < o["children"].size(); ++i) {
                const json& child = o["children"][i];
                if (!checkObject(child, describe(child, path, i, "children"), depth + 1)) return false;
            }
        }
        return true;
    }

    bool checkComponent(const json& c, const std::string& path, std::size_t index) {
        const std::string where = path + ": components[" + std::to_string(index) + "]";
        if (!c.is_object()) return fail(where, "a component entry must be a JSON object");
        for (const auto& [key, value] : c.items())
            if (key != "type" && key != "fields" && key != "enabled") return fail(where, "unknown key \"" + key + "\"");
        if (!c.contains("type") || !c["type"].is_string()) return fail(where, "\"type\" must be a string");
        const std::string typeName = c["type"].get<std::string>();
        const TypeInfo* type = types_.find(typeName);
        if (!type) return fail(where, "unknown component type \"" + typeName + "\"");
        if (c.contains("enabled") && !c["enabled"].is_boolean()) return fail(where, "\"enabled\" must be true or false");
        if (!c.contains("fields")) return true;
        if (!c["fields"].is_object()) return fail(where, "\"fields\" must be a JSON object");
        for (const auto& [key, value] : c["fields"].items())
            if (!type->field(key)) return fail(path + ": " + typeName, "unknown field \"" + key + "\"");
        return true;
    }

    const TypeRegistry& types_;
    std::string file_;
    std::unordered_set<std::string> ids_;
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
    Builder(Runtime& runtime, Scene& scene, std::string file) : runtime_(runtime), scene_(scene), file_(std::move(file)) {}

    void createTree(const json& o, SceneObject* parent, bool prefab) {
        const std::string name = o["name"].get<std::string>();
        SceneObject& object = prefab && !parent ? scene_.createPrefab(name) : scene_.createObject(name, parent);
        if (o.contains("id")) scene_.setId(o["id"].get<std::string>(), object);
        if (o.contains("tag")) object.setTag(o["tag"].get<std::string>());
        if (o.contains("active")) object.setActive(o["active"].get<bool>());
        auto vec = [&](const char* key, Vec3 fallback) {
            if (!o.contains(key)) return fallback;
            const json& v = o[key];
            return Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
        };
        object.transform().setLocalPosition(vec("position", {0, 0, 0}));
        object.transform().setLocalEulerAngles(vec("rotation", {0, 0, 0}));
        object.transform().setLocalScale(vec("scale", {1, 1, 1}));
        if (o.contains("components")) {
            for (const json& c : o["components"]) {
                Component& component = object.addComponent(*runtime_.types().find(c["type"].get<std::string>()));
                if (c.contains("enabled")) component.setEnabled(c["enabled"].get<bool>());
                if (c.contains("fields")) pendingFields_.push_back({&component, &c["fields"]});
            }
        }
        if (o.contains("children"))
            for (const json& child : o["children"]) createTree(child, &object, prefab);
    }

    bool applyFields(std::string& error) {
        for (const auto& [component, fields] : pendingFields_) {
            for (const auto& [key, value] : fields->items()) {
                BuildContext ctx(runtime_, scene_);
                const FieldInfo* field = component->typeInfo().field(key);
                if (!field->read(*component, value, ctx)) {
                    error = file_ + ": " + component->gameObject().path() + ": " + component->typeName() + "." +
                            ctx.error();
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

ParseResult parseSceneText(std::string_view text, std::string file, const TypeRegistry& types) {
    ParseResult result;
    json doc;
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        result.error = file + ": " + lineAndColumn(text, e.byte == 0 ? 0 : e.byte - 1) + ": bad JSON: " + e.what();
        return result;
    } catch (const json::exception& e) {
        // A number too large for any type ("1e400") has no position to report.
        result.error = file + ": bad JSON: " + e.what();
        return result;
    }
    if (!doc.is_object()) {
        result.error = file + ": a scene file must be a JSON object";
        return result;
    }
    if (!doc.contains("format") || !doc["format"].is_string() || doc["format"].get<std::string>() != kSceneFormat) {
        result.error = file + ": \"format\" must be \"" + std::string(kSceneFormat) + "\"";
        return result;
    }
    for (const auto& [key, value] : doc.items()) {
        if (key != "format" && key != "name" && key != "objects" && key != "prefabs") {
            result.error = file + ": unknown top-level key \"" + key + "\"";
            return result;
        }
    }
    if (doc.contains("name") && !doc["name"].is_string()) {
        result.error = file + ": \"name\" must be a string";
        return result;
    }
    Checker checker(types, file);
    if (!checker.checkList(doc, "objects") || !checker.checkList(doc, "prefabs")) {
        result.error = checker.error();
        return result;
    }
    SceneDocument document;
    document.file = file;
    document.name = doc.value("name", std::filesystem::path(file).stem().string());
    document.root = std::move(doc);
    result.document = std::move(document);
    return result;
}

ParseResult parseSceneFile(const std::filesystem::path& path, const TypeRegistry& types) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, path.string() + ": cannot be read"};
    std::stringstream text;
    text << in.rdbuf();
    return parseSceneText(text.str(), path.string(), types);
}

std::unique_ptr<Scene> buildScene(Runtime& runtime, const SceneDocument& document, int buildIndex, std::string& error) {
    auto scene = std::make_unique<Scene>(runtime, document.name, buildIndex);
    Builder builder(runtime, *scene, document.file);
    for (const char* list : {"objects", "prefabs"}) {
        if (!document.root.contains(list)) continue;
        for (const json& o : document.root[list]) builder.createTree(o, nullptr, std::string_view(list) == "prefabs");
    }
    if (!builder.applyFields(error)) return nullptr;
    return scene;
}

}  // namespace kerbside
