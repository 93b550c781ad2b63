#pragma once
// The instructor's component types, for a runtime that lets it drive.

namespace kerbside {

class TypeRegistry;

void registerInstructorTypes(TypeRegistry& types);

}  // namespace kerbside
