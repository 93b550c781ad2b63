#pragma once
// Registers every component type the engine itself provides (UI widgets, audio
// sources, cameras, ...) so that scene files can name them. The engine assembly
// (engine.h) calls it once for each runtime it makes; game types register themselves
// the same way.

namespace kerbside {
class TypeRegistry;
void registerEngineTypes(TypeRegistry& types);
}  // namespace kerbside
