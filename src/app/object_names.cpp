/*
 * Reads the written forms of an object name and finds the object each stands for. Parsing splits
 * the text into a kind and a key and keeps the spelling for messages; the lookup then uses the
 * scene search that suits the kind. A failed lookup only gives null, and the caller asks
 * separately for the wording.
 */
#include "app/object_names.h"

#include "engine/core/runtime.h"
#include "engine/scene/scene_manager.h"

namespace kerbside {

std::optional<ObjectName> parseObjectName(std::string_view text, std::string& error) {
    struct Form {
        std::string_view prefix;
        ObjectName::Kind kind;
        bool keepPrefix;
    };
    // No prefix begins another, so their order does not matter. "tag:Player" leaves the key
    // "Player", while "/Root/Child" keeps its slash as part of the path.
    static constexpr Form kForms[] = {{"#", ObjectName::Kind::Id, false},
                                      {"/", ObjectName::Kind::Path, true},
                                      {"tag:", ObjectName::Kind::Tag, false},
                                      {"name:", ObjectName::Kind::Name, false}};
    for (const Form& form : kForms) {
        if (!text.starts_with(form.prefix)) continue;
        // A bare prefix such as "tag:" is refused here rather than searched for as an empty key.
        if (text.size() == form.prefix.size()) {
            error = "\"" + std::string(text) + "\" names no object: write something after \"" +
                    std::string(form.prefix) + "\"";
            return std::nullopt;
        }
        ObjectName name;
        name.kind = form.kind;
        name.key = std::string(form.keepPrefix ? text : text.substr(form.prefix.size()));
        name.spelled = std::string(text);
        return name;
    }
    error = "\"" + std::string(text) +
            "\" is not an object name: write #id, /Path/To/Object, tag:Tag or name:Name";
    return std::nullopt;
}

namespace {
SceneObject* findIn(const Scene& scene, const ObjectName& name) {
    switch (name.kind) {
        case ObjectName::Kind::Id: {
            SceneObject* found = scene.findById(name.key);
            // An id may name a prefab; a script acts only on objects in the scene.
            return found && !found->isPrefab() && !found->destroyRequested() ? found : nullptr;
        }
        case ObjectName::Kind::Path:
            return scene.findPath(name.key, true);
        case ObjectName::Kind::Tag:
            return scene.findWithTag(name.key, true);
        case ObjectName::Kind::Name: {
            // Scene::find reads a slash as a path; a name is only ever matched whole.
            SceneObject* found = nullptr;
            // Objects already due for destruction are passed over, and the walk stops at the first
            // match.
            scene.walk([&](SceneObject& o) {
                if (o.name() == name.key && !o.destroyRequested()) found = &o;
                return found == nullptr;
            });
            return found;
        }
    }
    return nullptr;
}
}  // namespace

// A match in the active scene hides one of the same name among the persistent objects, which are
// also searched when no scene is active.
SceneObject* findObject(Runtime& runtime, const ObjectName& name) {
    if (Scene* active = runtime.scenes().active())
        if (SceneObject* found = findIn(*active, name)) return found;
    return findIn(runtime.scenes().persistent(), name);
}

std::string notFound(Runtime& runtime, const ObjectName& name) {
    const Scene* active = runtime.scenes().active();
    return "no loaded object answers to " + name.spelled +
           (active
                ? " (active scene: " + std::to_string(active->buildIndex()) + " \"" + active->name() + "\")"
                : " (no scene is loaded)");
}

}  // namespace kerbside
