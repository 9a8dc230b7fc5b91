#pragma once
// What app/main.cpp calls for this folder, in layer order: its component
// types (Register).
namespace core {
class TypeRegistry;
}

namespace frontend {

void Register(core::TypeRegistry& types);

}  // namespace frontend
