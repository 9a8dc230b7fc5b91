/*
 * Keeps the table of component types that data files refer to by name, and turns JSON values into
 * number lists, colours and listener callbacks. Insert fills two maps, type name to TypeInfo and
 * C++ type to name, and both Find overloads end in the first. The listener reader uses that table
 * to check "Type.method" at once, but leaves finding the target object to a callback handed to the
 * FieldContext. Readers report failure by returning false with a message in `err`.
 */
#include "core/data/Registry.h"

#include <cstdio>
#include <cstdlib>

#include "core/Engine.h"
#include "core/util/Log.h"

namespace core {

// A name registered twice only warns, and the later TypeInfo replaces the earlier one.
void TypeRegistry::Insert(TypeInfo info, std::type_index type) {
  if (types_.count(info.name)) Log::Warning("component type registered twice: " + info.name);
  names_[type] = info.name;
  // Copied first, because the move on the next line may empty info.name.
  std::string key = info.name;
  types_[key] = std::move(info);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : &it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = names_.find(type);
  return it == names_.end() ? nullptr : Find(it->second);
}

std::vector<std::string> TypeRegistry::Names() const {
  std::vector<std::string> out;
  for (auto& [k, v] : types_) out.push_back(k);
  return out;
}

void MissingBaseType(const std::string& type, const std::string& base) {
  // A type with half its fields would load every file wrongly: stop at once.
  Log::Error("component type " + type + " inherits " + base + ", which is not registered yet (register base types first)");
  std::abort();
}

// The length must match exactly. A non-number partway through fails with the earlier elements of
// `out` already overwritten.
bool ReadFloats(const Json& j, float* out, size_t count, std::string& err) {
  if (!j.is_array() || j.size() != count) {
    err = "expected a list of " + std::to_string(count) + " numbers";
    return false;
  }
  for (size_t i = 0; i < count; ++i) {
    if (!j[i].is_number()) { err = "expected a list of " + std::to_string(count) + " numbers"; return false; }
    out[i] = j[i].get<float>();
  }
  return true;
}

// `out` is assigned only on success. "#FF8000" reads as 255, 128, 0 and gives (1, 0.502, 0, 1),
// since alpha starts at 255.
bool ReadColor(const Json& j, Color& out, std::string& err) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    int n = 0;
    if (s.size() == 7 && s[0] == '#') n = std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b);
    else if (s.size() == 9 && s[0] == '#') n = std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a);
    if (n < 3) { err = "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\""; return false; }
    out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return true;
  }
  // With a list of three, f[3] keeps its 1, so the colour is opaque.
  float f[4] = {1, 1, 1, 1};
  if (j.is_array() && j.size() == 3) {
    if (!ReadFloats(j, f, 3, err)) return false;
  } else if (!ReadFloats(j, f, 4, err)) {
    err = "expected a colour \"#RRGGBB\" or a list of 3 or 4 numbers";
    return false;
  }
  out = {f[0], f[1], f[2], f[3]};
  return true;
}

bool FieldCodec<std::function<void()>>::Read(const Json& j, std::function<void()>& out, FieldContext& ctx,
                                             std::string& err) {
  // An explicit null clears the listener and counts as success.
  if (j.is_null()) { out = nullptr; return true; }
  auto object = j.is_object() ? j.find("object") : j.end();
  auto call = j.is_object() ? j.find("call") : j.end();
  auto arg = j.is_object() ? j.find("arg") : j.end();
  // Comparing the exact key count rejects misspelt or extra keys, not just absent ones.
  const size_t keys = arg == j.end() ? 2 : 3;
  if (!j.is_object() || j.size() != keys || object == j.end() || call == j.end() || !object->is_string() ||
      !call->is_string() || (arg != j.end() && !arg->is_string())) {
    err = "expected a listener {\"object\": \"path\", \"call\": \"Type.method\"} (and a text \"arg\" for a method "
          "that takes one)";
    return false;
  }
  const std::string& what = call->get_ref<const std::string&>();
  // Splits at the first dot: "Panel.Show" gives type "Panel" and method "Show".
  size_t dot = what.find('.');
  const TypeInfo* type = dot == std::string::npos ? nullptr : Engine::Get().Types().Find(what.substr(0, dot));
  if (!type) { err = "\"" + what + "\": expected Type.method of a registered type"; return false; }
  const MethodInfo* method = type->FindMethod(what.substr(dot + 1));
  if (!method) { err = type->name + " has no callable method \"" + what.substr(dot + 1) + "\""; return false; }
  std::function<void(Component&)> fn = method->call;
  if (arg != j.end()) {
    if (!method->callWithText) { err = what + " takes no \"arg\""; return false; }
    // The text is fixed at load time, so each call passes the same string.
    fn = [withText = method->callWithText, text = arg->get<std::string>()](Component& c) { withText(c, text); };
  } else if (!fn) {
    err = what + " needs a text \"arg\"";
    return false;
  }
  // The callback writes through this pointer, so the field must stay at the same address until the
  // reference is resolved.
  std::function<void()>* slot = &out;
  std::string typeName = type->name;
  ctx.DeferReference(object->get<std::string>(), [slot, typeName, fn](SceneObject* o, std::string& e) {
    Component* c = o->GetComponentByTypeName(typeName);
    if (!c) { e = "the object has no " + typeName; return false; }
    // Held as a Ref and looked up on each call, so the listener does nothing once Get returns
    // null.
    Ref<Component> target(c);
    *slot = [target, fn] {
      if (Component* t = target.Get()) fn(*t);
    };
    return true;
  });
  return true;
}

}  // namespace core
