/*
 * Checks a scene's JSON against the limits that the registered component types declare for their
 * fields. checkScene first walks the object tree into a SceneIndex, then tests that each
 * controller type occurs exactly once, and then runs a ComponentCheck on each component of a
 * registered type. Faults are collected as lines of text, so one run reports many. The index holds
 * pointers into the JSON, which must stay alive and unchanged until the checks are done.
 */
#include "scene_checks.h"

#include <map>

#include "engine/core/reflect/type_registry.h"
#include "json_member.h"

namespace kerbside::builder {
namespace {

// One component and the object path used to name it in faults. The pointer is borrowed from the
// indexed JSON.
struct Found {
    std::string path;       // "/Canvas/Menu"
    const Json* component;  // {"type": ..., "fields": {...}}
};

// Objects by id, for following "#id" references, and components by type name in the order the walk
// meets them.
struct SceneIndex {
    std::map<std::string, const Json*> byId;
    std::map<std::string, std::vector<Found>> byType;
};

// Walks depth first, a parent before its children, building the path on the way down. An object
// without a name appears as "?". Entries of the wrong shape are passed over, along with anything
// below them.
void index(const Json& objects, const std::string& parent, SceneIndex& out) {
    if (!objects.is_array()) return;
    for (const Json& object : objects) {
        if (!object.is_object()) continue;
        const std::string path = parent + "/" + member(object, "name", std::string("?"));
        // If two objects share an id, the later one in the walk replaces the earlier.
        if (object.contains("id") && object["id"].is_string())
            out.byId[object["id"].get<std::string>()] = &object;
        if (object.contains("components") && object["components"].is_array())
            for (const Json& c : object["components"])
                if (c.is_object() && c.contains("type") && c["type"].is_string())
                    out.byType[c["type"].get<std::string>()].push_back({path, &c});
        if (object.contains("children")) index(object["children"], path, out);
    }
}

// Null means the field is absent. A field written as JSON null gives a real pointer to a null
// value, so callers test for both.
const Json* fieldOf(const Found& f, const std::string& field) {
    const Json& c = *f.component;
    if (!c.contains("fields") || !c["fields"].is_object() || !c["fields"].contains(field)) return nullptr;
    return &c["fields"][field];
}

// Used by the count rule, where an empty string is as bad as null. The required rule counts only
// null entries as empty.
bool isEmptyEntry(const Json& v) {
    return v.is_null() || (v.is_string() && v.get<std::string>().empty());
}

// The faults of one component against its type's declared field limits.
class ComponentCheck {
  public:
    // Keeps references to all four arguments, so they must outlive the object; checkScene builds
    // and runs it in one expression.
    ComponentCheck(const Found& found, const TypeInfo& type, const SceneIndex& scene,
                   std::vector<std::string>& faults)
        : found_(found), type_(type), scene_(scene), faults_(faults) {}

    void run() {
        for (const FieldInfo& field : type_.fields()) check(field);
    }

  private:
    // `what` follows the field name directly, so it brings its own space or index, as in
    // "/Canvas/Menu: Type.field[2] is empty".
    void fault(const FieldInfo& field, const std::string& what) {
        faults_.push_back(found_.path + ": " + type_.name() + "." + field.name + what);
    }
    static std::string at(std::size_t i) { return "[" + std::to_string(i) + "]"; }

    // Length of a sibling array of the same component; missing or not an array counts as 0.
    std::size_t sizeOf(const std::string& field) const {
        const Json* v = fieldOf(found_, field);
        return v && v->is_array() ? v->size() : 0;
    }

    // The rules run one after another and do not exclude each other, so one field can collect
    // several faults.
    void check(const FieldInfo& field) {
        const FieldLimits& l = field.limits;
        const Json* v = fieldOf(found_, field.name);
        const bool array = v && v->is_array();
        // An entry reported empty once is not reported again by the next rule.
        std::vector<bool> emptyTold(array ? v->size() : 0, false);
        const auto empty = [&](std::size_t i) {
            if (!emptyTold[i]) fault(field, at(i) + " is empty");
            emptyTold[i] = true;
        };

        if (l.required) {
            // A binding field must be an array with at least one entry; a missing field, a null
            // and an empty array get the same message.
            if (field.type.element == FieldKind::Binding) {
                if (!array || v->empty()) fault(field, " has no binding: the widget would do nothing");
            } else if (!v || v->is_null()) {
                fault(field, " is not filled in");
            } else if (array) {
                if (v->empty()) fault(field, " is an empty array");
                for (std::size_t i = 0; i < v->size(); ++i)
                    if ((*v)[i].is_null()) empty(i);
            }
        }
        // A count tied to a sibling array wins over a fixed one. If the sibling has 3 entries and
        // this field 2, the fault reads "has 2 entries, not 3". A missing field counts as 0
        // entries, which is right when 0 are wanted.
        const std::optional<std::size_t> count =
            !l.countOf.empty() ? std::optional(sizeOf(l.countOf)) : l.count;
        if (count) {
            const std::size_t n = array ? v->size() : 0;
            if (n != *count)
                fault(field, " has " + std::to_string(n) + " entries, not " + std::to_string(*count));
            else
                for (std::size_t i = 0; i < n; ++i)
                    if (isEmptyEntry((*v)[i])) empty(i);
        }
        // Entries are positions in the sibling array, from 0 to its size less one. With no such
        // array the size is 0 and any integer is out of range.
        if (array && !l.indexes.empty()) {
            const std::size_t size = sizeOf(l.indexes);
            for (std::size_t i = 0; i < v->size(); ++i) {
                const Json& e = (*v)[i];
                if (!e.is_number_integer()) continue;  // the loader names a value of the wrong kind
                const auto index = e.get<std::int64_t>();
                // The test for negatives comes first, so the cast to unsigned cannot turn -1 into
                // a huge valid-looking number.
                if (index < 0 || static_cast<std::uint64_t>(index) >= size)
                    fault(field, at(i) + " is " + l.indexNoun + " " + std::to_string(index) + ", but " +
                                     l.indexes + " has " + std::to_string(size) + " entries");
            }
        }
        // Either limit may be absent, and a value equal to a limit passes. An array is tested
        // entry by entry, a single value as a whole.
        if (v && (l.min || l.max)) {
            const auto inRange = [&](const Json& e, const std::string& where) {
                if (!e.is_number()) return;
                const double d = e.get<double>();
                if ((l.min && d < *l.min) || (l.max && d > *l.max))
                    fault(field, where + " is " + numberText(d) + ", outside " + rangeText(l));
            };
            if (array)
                for (std::size_t i = 0; i < v->size(); ++i) inRange((*v)[i], at(i));
            else
                inRange(*v, "");
        }
        // Entry i must refer to an object whose name is the number namedFrom + i: starting from 1,
        // entry 0 needs "1" and entry 2 needs "3".
        if (array && l.namedFrom) {
            for (std::size_t i = 0; i < v->size(); ++i) {
                const Json& ref = (*v)[i];
                if (!ref.is_string() || !ref.get<std::string>().starts_with("#")) continue;
                auto target = scene_.byId.find(ref.get<std::string>().substr(1));
                if (target == scene_.byId.end()) continue;  // the loader names unknown ids
                const std::string expected = std::to_string(*l.namedFrom + static_cast<long>(i));
                const std::string name = member(*target->second, "name", std::string());
                if (name != expected)
                    fault(field, at(i) + " is the object \"" + name + "\", which must be named \"" +
                                     expected + "\"");
            }
        }
    }

    const Found& found_;
    const TypeInfo& type_;
    const SceneIndex& scene_;
    std::vector<std::string>& faults_;
};

}  // namespace

std::vector<std::string> checkScene(const Json& scene, const std::vector<std::string>& controllers,
                                    const TypeRegistry& types) {
    std::vector<std::string> faults;
    SceneIndex idx;
    // The index points into this copy, so it lives as long as the checks.
    const Json objects = member(scene, "objects", Json::array());
    index(objects, "", idx);

    for (const std::string& type : controllers) {
        if (!types.find(type)) {
            faults.push_back("\"controllers\" names the component type " + type +
                             ", which the game does not register");
            // Skips the count, which would add a second fault for the same unknown name.
            continue;
        }
        // Looking up a type the scene lacks adds an empty list to the index; the loop below then
        // finds nothing in it to check.
        const std::size_t n = idx.byType[type].size();
        if (n != 1)
            faults.push_back("the scene holds " + std::to_string(n) + " " + type + " components, not one");
    }
    // Goes through types in name order, so the same scene gives its faults in the same order on
    // each run.
    for (const auto& [typeName, found] : idx.byType) {
        const TypeInfo* type = types.find(typeName);
        if (!type) continue;  // the loader names unknown types
        for (const Found& f : found) ComponentCheck(f, *type, idx, faults).run();
    }
    return faults;
}

}  // namespace kerbside::builder
