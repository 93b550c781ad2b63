#pragma once
// Registers the component types of level/ so that scene files and scenarios can name them.

namespace kerbside {
class TypeRegistry;
void registerLevelTypes(TypeRegistry& types);
}  // namespace kerbside
