#pragma once
// The scene check a component runs when its scene wakes, worked out from its type's
// declared field limits (field_info.h): every array it indexes has the entries it
// needs, every index it reads from an array points into the array it indexes, every
// number lies in its range and every required reference is filled in. The component
// logs the problems; the steps that would run into one are skipped where they happen.

#include <string>
#include <vector>

namespace kerbside {

class Component;

// One line per problem, naming the field and the entry, in the order the type declares
// its fields; empty when the component's scene gives it everything it relies on.
std::vector<std::string> checkFieldLimits(const Component& component);

}  // namespace kerbside
