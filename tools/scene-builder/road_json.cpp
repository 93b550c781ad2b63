/*
 * Makes the small JSON pieces that the town's builders put together: an object first, then its
 * components and children.
 */
#include "road_json.h"

#include "road_places.h"

namespace kerbside::builder {

Json sceneObject(const std::string& name, P3 at, double heading, double pitch) {
    // The rotation is written only when a turn is needed; an object without one has no "rotation"
    // key.
    Json o{{"name", name}, {"position", pointJson(at)}};
    // A car's nose rises on an uphill: the engine's positive x turn tips +z down.
    if (heading != 0 || pitch != 0) o["rotation"] = Json::array({rounded(-pitch), rounded(heading), 0});
    return o;
}

Json meshRenderer(const std::string& mesh, const std::vector<std::string>& materials) {
    Json list = Json::array();
    for (const std::string& m : materials) list.push_back("material:" + m);
    return Json{{"type", "MeshRenderer"}, {"fields", {{"mesh", mesh}, {"materials", list}}}};
}

Json boxCollider(P3 size, bool trigger) {
    Json fields{{"size", pointJson(size)}};
    if (trigger) fields["isTrigger"] = true;
    return Json{{"type", "BoxCollider"}, {"fields", fields}};
}

// Creates the array on first use, so callers may add to a bare object; addChild does the same.
void addComponent(Json& object, Json component) {
    if (!object.contains("components")) object["components"] = Json::array();
    object["components"].push_back(std::move(component));
}

void addChild(Json& object, Json child) {
    if (!object.contains("children")) object["children"] = Json::array();
    object["children"].push_back(std::move(child));
}

// Takes its own copy, so an object the caller keeps is not changed.
Json scaled(Json object, P3 scale) {
    object["scale"] = pointJson(scale);
    return object;
}

}  // namespace kerbside::builder
