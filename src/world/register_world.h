#pragma once
// Registers the component types of world/ so that scene files and scenarios can name them.

namespace kerbside {
class TypeRegistry;
void registerWorldTypes(TypeRegistry& types);
}  // namespace kerbside
