#include "scene_checks.h"

#include <map>

#include "engine/core/reflect/type_registry.h"
#include "json_member.h"

namespace kerbside::builder {
namespace {

struct Found {
    std::string path;        // "/Canvas/Menu"
    const Json* component;   // {"type": ..., "fields": {...}}
};

struct SceneIndex {
    std::map<std::string, const Json*> byId;
    std::map<std::string, std::vector<Found>> byType;
};

void index(const Json& objects, const std::string& parent, SceneIndex& out) {
    if (!objects.is_array()) return;
    for (const Json& object : objects) {
        if (!object.is_object()) continue;
        const std::string path = parent + "/" + member(object, "name", std::string("?"));
        if (object.contains("id") && object["id"].is_string()) out.byId[object["id"].get<std::string>()] = &object;
        if (object.contains("components") && object["components"].is_array())
            for (const Json& c : object["components"])
                if (c.is_object() && c.contains("type") && c["type"].is_string())
                    out.byType[c["type"].get<std::string>()].push_back({path, &c});
        if (object.contains("children")) index(object["children"], path, out);
    }
}

const Json* fieldOf(const Found& f, const std::string& field) {
    const Json& c = *f.component;
    if (!c.contains("fields") || !c["fields"].is_object() || !c["fields"].contains(field)) return nullptr;
    return &c["fields"][field];
}

bool isReferenceType(const std::string& typeName) {
    std::string t = typeName;
    if (t.starts_with("array<") && t.ends_with(">")) t = t.substr(6, t.size() - 7);
    return t == "object" || t.starts_with("ref:") || t.starts_with("asset:");
}

std::string where(const Found& f, const std::string& type, const std::string& field) {
    return f.path + ": " + type + "." + field;
}

std::vector<std::string> stringList(const Json& v) {
    std::vector<std::string> out;
    if (v.is_array())
        for (const Json& s : v)
            if (s.is_string()) out.push_back(s.get<std::string>());
    return out;
}

}  // namespace

std::vector<std::string> checkScene(const Json& scene, const Json& checks, const TypeRegistry& types) {
    std::vector<std::string> faults;
    SceneIndex idx;
    // The index points into this copy, so it lives as long as the checks.
    const Json objects = member(scene, "objects", Json::array());
    index(objects, "", idx);

    for (const std::string& type : stringList(member(checks, "unique", Json::array()))) {
        const std::size_t n = idx.byType[type].size();
        if (n != 1) faults.push_back("the scene holds " + std::to_string(n) + " " + type + " components, not one");
    }

    const Json optional = member(checks, "optional", Json::object());
    for (const std::string& type : stringList(member(checks, "complete", Json::array()))) {
        const TypeInfo* info = types.find(type);
        if (!info) {
            faults.push_back("\"complete\" names the component type " + type + ", which the game does not register");
            continue;
        }
        const std::vector<std::string> mayBeEmpty = stringList(member(optional, type, Json::array()));
        for (const Found& f : idx.byType[type]) {
            for (const FieldInfo& field : info->fields()) {
                if (!isReferenceType(field.typeName)) continue;
                if (std::find(mayBeEmpty.begin(), mayBeEmpty.end(), field.name) != mayBeEmpty.end()) continue;
                const Json* v = fieldOf(f, field.name);
                if (!v || v->is_null()) {
                    faults.push_back(where(f, type, field.name) + " is not filled in");
                } else if (v->is_array()) {
                    if (v->empty()) faults.push_back(where(f, type, field.name) + " is an empty array");
                    for (std::size_t i = 0; i < v->size(); ++i)
                        if ((*v)[i].is_null())
                            faults.push_back(where(f, type, field.name) + "[" + std::to_string(i) + "] is empty");
                }
            }
        }
    }

    for (const Json& rule : member(checks, "arrays", Json::array())) {
        const std::string type = member(rule, "component", ""), field = member(rule, "field", "");
        const std::size_t count = member(rule, "count", std::size_t{0});
        for (const Found& f : idx.byType[type]) {
            const Json* v = fieldOf(f, field);
            const std::size_t n = v && v->is_array() ? v->size() : 0;
            if (n != count)
                faults.push_back(where(f, type, field) + " has " + std::to_string(n) + " entries, not " +
                                 std::to_string(count));
            else
                for (std::size_t i = 0; i < n; ++i)
                    if ((*v)[i].is_null() || ((*v)[i].is_string() && (*v)[i].get<std::string>().empty()))
                        faults.push_back(where(f, type, field) + "[" + std::to_string(i) + "] is empty");
        }
    }

    for (const Json& rule : member(checks, "names", Json::array())) {
        const std::string type = member(rule, "component", ""), field = member(rule, "field", "");
        const long first = member(rule, "first", 0L);
        for (const Found& f : idx.byType[type]) {
            const Json* v = fieldOf(f, field);
            if (!v || !v->is_array()) continue;
            for (std::size_t i = 0; i < v->size(); ++i) {
                const Json& ref = (*v)[i];
                if (!ref.is_string() || !ref.get<std::string>().starts_with("#")) continue;
                auto target = idx.byId.find(ref.get<std::string>().substr(1));
                if (target == idx.byId.end()) continue;  // the loader names unknown ids
                const std::string expected = std::to_string(first + static_cast<long>(i));
                const std::string name = member(*target->second, "name", std::string());
                if (name != expected)
                    faults.push_back(where(f, type, field) + "[" + std::to_string(i) + "] is the object \"" + name +
                                     "\", which must be named \"" + expected + "\"");
            }
        }
    }

    if (member(checks, "widgetsBound", false)) {
        for (const auto& [type, event] : {std::pair{"Button", "onClick"}, std::pair{"Slider", "onValueChanged"}}) {
            for (const Found& f : idx.byType[type]) {
                const Json* v = fieldOf(f, event);
                if (!v || !v->is_array() || v->empty())
                    faults.push_back(where(f, type, event) + " has no binding: the widget would do nothing");
            }
        }
    }
    return faults;
}

}  // namespace kerbside::builder
