/*
 * Turns a shape name and a half-size r into corner points, with the square as the answer for an
 * unknown name.
 */
#include "engine/render/art/sign_shapes.h"

#include <cmath>

#include "engine/render/art/mesh_builder.h"

namespace kerbside::art {

std::vector<Vec2> signOutline(const std::string& shape, float r) {
    // r reaches the flat sides, so for r = 1 the corners lie 1.082 from the centre.
    if (shape == "octagon") return regularPolygon(8, r / std::cos(3.14159265f / 8), 22.5f);
    if (shape == "circle") return regularPolygon(24, r, 0);
    if (shape == "triangleDown") return {{0, -r}, {r, 0.75f * r}, {-r, 0.75f * r}};
    if (shape == "triangleUp") return {{0, r}, {-r, -0.75f * r}, {r, -0.75f * r}};
    if (shape == "rectangle") return {{-r, -0.55f * r}, {r, -0.55f * r}, {r, 0.55f * r}, {-r, 0.55f * r}};
    if (shape == "diamond") return regularPolygon(4, r, 90);
    return {{-r, -r}, {r, -r}, {r, r}, {-r, r}};  // square
}

}  // namespace kerbside::art
