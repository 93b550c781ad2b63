#pragma once
// Registers the component types of ads/ so that scene files and scenarios can name them.

namespace kerbside {
class TypeRegistry;
void registerAdsTypes(TypeRegistry& types);
}  // namespace kerbside
