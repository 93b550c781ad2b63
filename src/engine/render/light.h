#pragma once
// Light: a light of the scene. Scene fields "type" (LightType as its number:
// 0 directional, 1 point, 2 spot), "color", "intensity", "range" (world units, point
// and spot lights) and "spotAngle" (degrees); switched on and off by its component
// switch. Directional lights shine along their object's +z.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect/type_registry.h"

namespace kerbside {

enum class LightType : int { Directional = 0, Point, Spot };

class Light : public Component {
  public:
    static constexpr const char* kTypeName = "Light";
    static void reflect(TypeBuilder<Light>& t) {
        t.field("type", &Light::type);
        t.field("color", &Light::color);
        t.field("intensity", &Light::intensity);
        t.field("range", &Light::range);
        t.field("spotAngle", &Light::spotAngle);
    }

    LightType type = LightType::Directional;
    Color color;
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;
};

}  // namespace kerbside
