#pragma once
// Registers the component types of sheet/ (the sheet panel) so that scene files can name them.

namespace kerbside {
class TypeRegistry;
void registerSheetTypes(TypeRegistry& types);
}  // namespace kerbside
