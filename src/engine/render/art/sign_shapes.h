#pragma once
// The outlines of road signs, shared by the sign's plate (a mesh) and its face (a
// texture), so that the painted face always fills the plate it is drawn on. Points are
// counter-clockwise in x-y with y up, inside the square [-r, r].

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace kerbside::art {

inline const std::vector<std::string>& signShapes() {
    static const std::vector<std::string> shapes{"octagon", "circle",    "triangleDown", "triangleUp",
                                                 "square",  "rectangle", "diamond"};
    return shapes;
}

std::vector<Vec2> signOutline(const std::string& shape, float r);

}  // namespace kerbside::art
