#pragma once
// The engine's own component types. Every Engine adds them when it is made;
// each game folder adds its own in its Register, called from app/main.cpp.
namespace core {

class TypeRegistry;

void Register(TypeRegistry& types);

}  // namespace core
