#pragma once
// What app/main.cpp calls for this folder, in layer order: its component
// types (Register), then its start before the first scene (Start).
#include <string>

namespace core {
class TypeRegistry;
}

namespace maker {

void Register(core::TypeRegistry& types);

struct StartOptions {
  std::string consent;      // "yes" or "no": stored as the consent dialog's answer, so it is not shown; empty: ask
  std::string promoServer;  // base address of the cross-promotion server; empty: the stored one
};
void Start(const StartOptions& options);

}  // namespace maker
