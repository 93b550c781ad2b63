/*
 * Builds the developer overlay's text and world lines for one frame. buildOverlay walks the active
 * scene from its roots, collect turns trigger boxes and paths into coloured segments, and the text
 * then reports timings, renderer counts, quality and scene state. With no active scene the lines
 * stay empty but the text is still made.
 */
#include "app/window/dev_overlay.h"

#include <cstdio>

#include "engine/core/runtime.h"
#include "engine/physics/colliders.h"
#include "engine/render/quality_settings.h"
#include "engine/scene/scene_manager.h"
#include "world/path_o.h"

namespace kerbside {

namespace {

Color zoneColour(const std::string& tag) {
    if (tag == "Red") return {1, 0.2f, 0.2f, 1};
    if (tag == "Yellow") return {1, 0.85f, 0.1f, 1};
    if (tag == "Green") return {0.2f, 1, 0.3f, 1};
    if (tag == "Untagged") return {0.7f, 0.7f, 0.7f, 1};
    return {0.3f, 0.8f, 1, 1};  // rule and instruction zones
}

void addBox(std::vector<DebugLine>& lines, const BoxCollider& box, const Color& colour) {
    const Transform& t = box.transform();
    const Vec3 half = box.size * 0.5f;
    Vec3 corners[8];
    // Bits 0, 1 and 2 of i pick the x, y and z side: corner 5 (binary 101) is +x, -y, +z. The
    // transform then takes the corner out of the collider's local frame.
    for (int i = 0; i < 8; ++i) {
        const Vec3 local = box.center + Vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                             (i & 4) ? half.z : -half.z);
        corners[i] = t.transformPoint(local);
    }
    // Corners one bit apart share an edge. Going only from a clear bit to a set one draws the 12
    // edges once each: corner 0 links to 1, 2 and 4, corner 7 starts none.
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit)) lines.push_back({corners[i], corners[i | bit], colour});
}

void collect(SceneObject& object, std::vector<DebugLine>& lines) {
    // Returning here leaves out the children too, whatever their own flags say.
    if (!object.activeSelf()) return;
    for (const auto& component : object.components()) {
        if (!component->isActiveAndEnabled()) continue;
        if (auto* box = dynamic_cast<BoxCollider*>(component.get())) {
            if (box->isTrigger) addBox(lines, *box, zoneColour(object.tag()));
        } else if (auto* path = dynamic_cast<PathO*>(component.get())) {
            const PathDrawing drawing = path->draw();
            for (const auto& [from, to] : drawing.lines)
                lines.push_back({from + Vec3(0, 0.3f, 0), to + Vec3(0, 0.3f, 0), drawing.color});
        }
    }
    for (const auto& child : object.children()) collect(*child, lines);
}

// The values arrive as doubles, so a format needs floating conversions, with %.0f for counts. Text
// past 159 characters is cut off.
std::string line(const char* format, double a, double b = 0, double c = 0) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, a, b, c);
    return buffer;
}

}  // namespace

OverlayFrame buildOverlay(Runtime& runtime, const FrameTimes& times, const RenderCounts& counts,
                          const std::string& gpuDescription) {
    OverlayFrame overlay;
    if (Scene* scene = runtime.activeScene())
        for (const auto& root : scene->roots()) collect(*root, overlay.lines);
    const QualitySettings& quality = runtime.service<QualitySettings>();
    // Filled after the walk, because the zones line reports the final number of segments.
    overlay.text = {
        line("frame %.2f ms (game %.2f, draw %.2f, ", times.frameMs, times.gameMs, times.drawMs) +
            line("present %.2f)", times.swapMs),
        line("draw calls %.0f  triangles %.0f  interface quads %.0f", counts.drawCalls,
             static_cast<double>(counts.triangles), counts.uiQuads),
        line("merged %.0f  instanced %.0f  culled %.0f", counts.scene.staticBatches,
             counts.scene.instancedGroups, counts.scene.culled),
        "quality " + std::to_string(quality.qualityLevel()) + " (" + quality.current().name + ")  scene " +
            std::to_string(runtime.scenes().activeBuildIndex()) + "  time scale " +
            line("%.2f", runtime.time().timeScale()),
        line("zones and paths: %.0f lines", static_cast<double>(overlay.lines.size())),
        gpuDescription,
    };
    return overlay;
}

}  // namespace kerbside
