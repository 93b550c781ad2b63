/*
 * Keeps the list of woken canvases and sorts the top-level ones into drawing order.
 * canvasesInDrawOrder() numbers the loaded scenes, takes the live canvases from CanvasSet, drops
 * those that don't count and gives the rest a key built from their place in the hierarchy. The
 * order is worked out afresh on each call, so a changed sortingOrder or a moved sibling shows at
 * the next one.
 */
#include "engine/ui/canvas_order.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/runtime.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"

namespace kerbside {

namespace {

bool underAnotherCanvas(const SceneObject& object) {
    for (const SceneObject* p = object.parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return true;
    return false;
}

template <class List>
std::size_t indexIn(const List& list, const SceneObject* object) {
    const auto at = std::find_if(list.begin(), list.end(), [&](const auto& o) { return o.get() == object; });
    return static_cast<std::size_t>(at - list.begin());
}

// Where an object sits in the hierarchy: its scene's place among the loaded scenes, then
// its position among its siblings at each level from the root down. Keys compare in
// the order a walk of the scenes meets the objects.
std::vector<std::size_t> hierarchyKey(const SceneObject& object, std::size_t sceneIndex) {
    std::vector<std::size_t> key;
    const SceneObject* o = &object;
    // Collected from the object up to its root and scene, then reversed. The second child of the
    // first root in the third scene pushes 1, 0, 2 and gets the key 2, 0, 1.
    for (; o->parent(); o = o->parent()) key.push_back(indexIn(o->parent()->children(), o));
    key.push_back(indexIn(o->scene()->roots(), o));
    key.push_back(sceneIndex);
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

void CanvasSet::add(const Canvas& canvas) {
    canvases_.push_back(handleOf(canvas));
}

void CanvasSet::remove(const Canvas& canvas) {
    std::erase_if(canvases_, [&](const Handle<Canvas>& h) { return !h || h.get() == &canvas; });
}

std::vector<Canvas*> CanvasSet::live() {
    // Handles whose canvas is gone leave the list for good, while a canvas with a destroy request
    // is only left out of the result.
    std::erase_if(canvases_, [](const Handle<Canvas>& h) { return !h; });
    std::vector<Canvas*> out;
    for (const Handle<Canvas>& h : canvases_)
        if (!h->destroyRequested()) out.push_back(h.get());
    return out;
}

std::vector<SceneObject*> canvasesInDrawOrder(Runtime& runtime) {
    std::unordered_map<const Scene*, std::size_t> sceneIndex;
    runtime.scenes().forEachLoaded([&](Scene& scene) { sceneIndex.emplace(&scene, sceneIndex.size()); });
    struct Entry {
        SceneObject* object;
        int order;
        std::vector<std::size_t> key;
    };
    std::vector<Entry> entries;
    for (Canvas* canvas : runtime.service<CanvasSet>().live()) {
        SceneObject& object = canvas->gameObject();
        const auto scene = sceneIndex.find(object.scene());
        // The lookup fails for an object whose scene is not among the loaded ones.
        if (scene == sceneIndex.end() || object.isPrefab() || object.destroyRequested() ||
            underAnotherCanvas(object))
            continue;
        // One entry per object, however many canvases it holds: the first one's order.
        if (std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.object == &object; }))
            continue;
        entries.push_back(
            {&object, object.getComponent<Canvas>()->sortingOrder, hierarchyKey(object, scene->second)});
    }
    // std::sort is not stable, so equal orders rely on the key, which differs between any two
    // entries because an object has only one.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.order != b.order ? a.order < b.order : a.key < b.key;
    });
    std::vector<SceneObject*> canvases;
    for (const Entry& e : entries) canvases.push_back(e.object);
    return canvases;
}

}  // namespace kerbside
