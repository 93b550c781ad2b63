/*
 * Builds and logs the errors that the header's access templates raise, naming a field by matching
 * its address against the owner's reflected fields.
 */
#include "engine/core/reflect/field_refs.h"

#include <string>

#include "engine/core/reflect/type_registry.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace kerbside::refs {
namespace {

std::string where(const Component& owner) {
    return owner.typeName() + " on " + owner.gameObject().path();
}

}  // namespace

std::string fieldName(const Component& owner, const void* field) {
    // A field declared through a getter and a setter has no address function, so it is passed over
    // here and ends in the fallback text.
    for (const FieldInfo& f : owner.typeInfo().fields())
        if (f.address && f.address(owner) == field) return f.name;
    return "a field " + owner.typeName() + " does not reflect";
}

void reportMissing(const Component& owner, const void* field) {
    owner.runtime().log().error(where(owner) + ": " + fieldName(owner, field) +
                                " refers to nothing (not set in the scene, or destroyed); skipped");
}

void reportBadIndex(const Component& owner, const void* field, long long index, std::size_t size) {
    std::string text = where(owner) + ": " + fieldName(owner, field) + "[" + std::to_string(index) + "] ";
    // element() also reports an index that is inside the array but whose handle is empty, so the
    // size picks the message: with 3 entries, index 3 is beyond the array, while index 1 refers to
    // nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= size)
        text += "is beyond the array, which has " + std::to_string(size) + " entries; skipped";
    else
        text += "refers to nothing (not set in the scene, or destroyed); skipped";
    owner.runtime().log().error(text);
}

void setActive(const Component& owner, const Handle<SceneObject>& ref, bool active) {
    if (SceneObject* object = get(owner, ref)) object->setActive(active);
}

}  // namespace kerbside::refs
