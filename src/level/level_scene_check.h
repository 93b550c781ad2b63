#pragma once
// The checks a driving scene must pass for its controller: every level-indexed array has
// an entry for each of the 40 levels, there is a template for each of the 19 cars, every
// traffic and pedestrian group a level switches on exists, the fixed-size arrays have
// their sizes (4 displays of the drive, 6 mistake bars, 3 damage bars, 27 instruction
// panels), every language has a text for each shared widget, and no editor reference is
// left unset. All of it is declared with the controller's fields
// (my_game_manager_reflect.cpp) and worked out by checkFieldLimits; the controller logs
// each problem when its scene wakes, and the scene builder refuses a town that has any.

#include <string>
#include <vector>

namespace kerbside {

class MyGameManager;

// One line per problem, naming the field and the index; empty when the scene is whole.
std::vector<std::string> checkLevelScene(const MyGameManager& manager);

}  // namespace kerbside
