#pragma once
// Crossing boxes: trigger volumes tagged "PBox" on a pedestrian crossing whose object
// name is how many walkers are on them: "PNo" nobody (the name every box starts with),
// "PYes" one, "PYesYes" two or more. The count saturates at two: with three walkers on
// a box it reads "PYesYes", and after two of them leave it reads "PNo" although one is
// still on it. A box with any other name never changes.

#include <string_view>

namespace kerbside {

class SceneObject;

namespace crossing_box {

inline constexpr std::string_view kTag = "PBox";
inline constexpr std::string_view kEmpty = "PNo";
inline constexpr std::string_view kOne = "PYes";
inline constexpr std::string_view kMany = "PYesYes";

bool isBox(const SceneObject& zone);
// Named as a box with somebody on it (whatever its tag: that is what AI cars read).
bool occupied(const SceneObject& zone);
// A walker steps onto or off `box`; the name moves one state up or down.
void stepOnto(SceneObject& box);
void stepOff(SceneObject& box);

}  // namespace crossing_box
}  // namespace kerbside
