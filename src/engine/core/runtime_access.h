#pragma once
// The few runtime services that core headers need before runtime.h can be included.

namespace kerbside {
class Runtime;
class TypeRegistry;
TypeRegistry& typesOf(Runtime& runtime);
}  // namespace kerbside
