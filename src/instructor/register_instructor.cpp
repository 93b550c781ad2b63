/*
 * Makes the Instructor and ShowMe component types known to the type registry the caller passes in.
 */
#include "instructor/register_instructor.h"

#include "engine/core/reflect/type_registry.h"
#include "instructor/instructor_driver.h"
#include "instructor/show_me.h"

namespace kerbside {

void registerInstructorTypes(TypeRegistry& types) {
    types.ensure<Instructor>();
    types.ensure<ShowMe>();
}

}  // namespace kerbside
