#pragma once
// Every component type of the game (level, rules, world, sheet, front end, adverts), registered
// once per runtime before any scene or scenario is read.

namespace kerbside {
class TypeRegistry;
void registerGameTypes(TypeRegistry& types);
}  // namespace kerbside
