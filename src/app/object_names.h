#pragma once
// How a scenario script names a scene object: "#id" (the id the scene file gave it),
// "/Root/Child" (a path from a root), "tag:Player" (the first object with that tag) or
// "name:Foo" (the first object with that name). Every form sees inactive objects too,
// so that a script can check that a window is hidden and then show it. The active
// scene is searched first, then the objects kept across loads.

#include <optional>
#include <string>
#include <string_view>

namespace kerbside {

class Runtime;
class SceneObject;

struct ObjectName {
    enum class Kind { Id, Path, Tag, Name };
    Kind kind = Kind::Id;
    std::string key;      // the id, path, tag or name itself
    std::string spelled;  // as the script wrote it, for messages
};

// Nullopt with `error` set when `text` is none of the forms.
std::optional<ObjectName> parseObjectName(std::string_view text, std::string& error);

// Null when no loaded object answers to the name.
SceneObject* findObject(Runtime& runtime, const ObjectName& name);
// "no loaded object answers to #ghost (active scene: 0 "Menu")", for when findObject found none.
std::string notFound(Runtime& runtime, const ObjectName& name);

}  // namespace kerbside
