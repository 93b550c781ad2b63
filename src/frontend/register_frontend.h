#pragma once
// Registers the component types of frontend/ so that scene files and scenarios can name them.

namespace kerbside {
class TypeRegistry;
void registerFrontendTypes(TypeRegistry& types);
}  // namespace kerbside
