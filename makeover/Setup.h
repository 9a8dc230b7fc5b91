#pragma once
// What app/main.cpp calls for this folder, in layer order: its component
// types (Register).
namespace core {
class TypeRegistry;
}

namespace makeover {

void Register(core::TypeRegistry& types);

}  // namespace makeover
