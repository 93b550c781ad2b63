/*
 * Asks the given type registry to ensure it holds the SheetPanel type.
 */
#include "sheet/register_sheet.h"

#include "engine/core/reflect/type_registry.h"
#include "sheet/sheet_panel.h"

namespace kerbside {

void registerSheetTypes(TypeRegistry& types) {
    types.ensure<SheetPanel>();
}

}  // namespace kerbside
