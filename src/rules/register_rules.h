#pragma once
// Registers the component types of rules/ so that scene files and scenarios can name them.

namespace kerbside {
class TypeRegistry;
void registerRulesTypes(TypeRegistry& types);
}  // namespace kerbside
