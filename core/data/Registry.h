#pragma once
// Component types that data files may carry. Each game folder adds its types
// in its Register function (base types first), and a type describes its
// scene-set fields next to its class:
//
//   // shell/Setup.cpp
//   void Register(core::TypeRegistry& types) {
//     types.Add<MainPanel>();
//     ...
//   }
//   // shell/MainPanel.cpp
//   void MainPanel::Describe(core::TypeBuilder<MainPanel>& t) {
//     t.Field("playBtn", &MainPanel::playBtn);
//     t.Field("fadeTime", &MainPanel::fadeTime);
//   }
//
// A type without a Describe has no fields. A field type is readable when
// FieldCodec<T> is specialised for it; the common ones are below, resource
// types specialise it next to their class.
#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/math/Math.h"
#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "core/scene/SceneObject.h"

namespace core {

using Json = nlohmann::json;

// What a field reader may ask of the file being loaded.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  // References are resolved once the whole tree exists. `assign` gets the
  // object at `path` (relative to the file's root, "a/b/c", or "" for the
  // root) and returns false, with a message, when it does not fit.
  virtual void DeferReference(std::string path,
                              std::function<bool(SceneObject*, std::string& error)> assign) = 0;
};

template <class T, class Enable = void>
struct FieldCodec;  // static bool Read(const Json&, T&, FieldContext&, std::string& error)

// Reference field types specialise this with
//   static void Collect(const T&, std::vector<SceneObject*>&)
template <class T, class Enable = void>
struct FieldObjects {};

// True for field types that refer to objects (read back by scripts).
template <class T>
concept ReferenceField = requires(const T& v, std::vector<SceneObject*>& out) { FieldObjects<T>::Collect(v, out); };

struct FieldInfo {
  std::string name;
  std::function<bool(Component&, const Json&, FieldContext&, std::string&)> read;
  // Reference fields only (empty otherwise): the objects the field refers
  // to, one entry per element, null where an element refers to nothing.
  std::function<void(const Component&, std::vector<SceneObject*>&)> objects;
};

// A method that scene-set listeners may call: without arguments, or with
// one text the listener gives ({"object": ..., "call": ..., "arg": "Gems"}).
struct MethodInfo {
  std::string name;
  std::function<void(Component&)> call;                             // no argument
  std::function<void(Component&, const std::string&)> callWithText;  // one text
};

struct TypeInfo {
  std::string name;
  std::string source;  // the file that registered it (which folder adds the type)
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  // The pictures (asset paths) a component of the type loads as it starts,
  // beyond what its fields name (C::StartPictures, when it has one): a
  // switch to a scene that holds one gets them ready with the scene's own.
  std::function<std::vector<std::string>()> startPictures;
  const FieldInfo* FindField(std::string_view field) const {
    for (auto& f : fields)
      if (f.name == field) return &f;
    return nullptr;
  }
  const MethodInfo* FindMethod(std::string_view method) const {
    for (auto& m : methods)
      if (m.name == method) return &m;
    return nullptr;
  }
};

template <class C>
class TypeBuilder;

// The types of one engine (Engine::Types()), keyed by simple class name.
class TypeRegistry {
 public:
  // Adds C under its simple class name ("shell::MainPanel" -> "MainPanel")
  // with the fields and methods C::Describe gives. A type added twice
  // replaces the first (and says so). where: the registering file
  // (__builtin_FILE: clang 14 and the web build's libc++ have no
  // std::source_location).
  template <class C>
  void Add(const char* where = __builtin_FILE());

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  std::vector<std::string> Names() const;

 private:
  void Insert(TypeInfo info, std::type_index type);
  std::map<std::string, TypeInfo, std::less<>> types_;
  std::map<std::type_index, std::string> names_;
};

// Stops the program: a type names a base that is not registered yet.
[[noreturn]] void MissingBaseType(const std::string& type, const std::string& base);

template <class C>
class TypeBuilder {
 public:
  TypeBuilder(TypeInfo& info, const TypeRegistry& registry) : info_(info), registry_(registry) {}
  template <class Base, class M>
  TypeBuilder& Field(std::string name, M Base::*member) {
    static_assert(std::is_base_of_v<Base, C>);
    FieldInfo f{std::move(name),
                [member](Component& c, const Json& j, FieldContext& ctx, std::string& err) {
                  return FieldCodec<M>::Read(j, static_cast<C&>(c).*member, ctx, err);
                },
                {}};
    if constexpr (ReferenceField<M>) {
      f.objects = [member](const Component& c, std::vector<SceneObject*>& out) {
        FieldObjects<M>::Collect(static_cast<const C&>(c).*member, out);
      };
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }
  // A field written through a setter (for widgets whose setters do work).
  template <class V>
  TypeBuilder& Setter(std::string name, std::function<void(C&, V)> set) {
    info_.fields.push_back({std::move(name),
                            [set](Component& c, const Json& j, FieldContext& ctx, std::string& err) {
                              V v{};
                              if (!FieldCodec<V>::Read(j, v, ctx, err)) return false;
                              set(static_cast<C&>(c), std::move(v));
                              return true;
                            },
                            {}});
    return *this;
  }
  // A method that listeners written in data files may call
  // ({"object": "Canvas/Consent", "call": "JPrivacyPolicy.onEnter"}).
  template <class Base>
  TypeBuilder& Method(std::string name, void (Base::*method)()) {
    static_assert(std::is_base_of_v<Base, C>);
    info_.methods.push_back({std::move(name), [method](Component& c) { (static_cast<C&>(c).*method)(); }, {}});
    return *this;
  }
  template <class Base>
  TypeBuilder& Method(std::string name, void (Base::*method)(std::string_view)) {
    static_assert(std::is_base_of_v<Base, C>);
    info_.methods.push_back(
        {std::move(name), {}, [method](Component& c, const std::string& text) { (static_cast<C&>(c).*method)(text); }});
    return *this;
  }
  // The fields (and methods) of a registered base class, by type: the base
  // must be added first, or the program stops here.
  template <class Base>
  TypeBuilder& Inherit() {
    static_assert(std::is_base_of_v<Base, C> && !std::is_same_v<Base, C>);
    const TypeInfo* base = registry_.Find(std::type_index(typeid(Base)));
    if (!base) MissingBaseType(info_.name, ClassName(typeid(Base)));
    for (auto& f : base->fields) info_.fields.push_back(f);
    for (auto& m : base->methods) info_.methods.push_back(m);
    return *this;
  }

 private:
  TypeInfo& info_;
  const TypeRegistry& registry_;
};

template <class C>
void TypeRegistry::Add(const char* where) {
  static_assert(std::is_base_of_v<Component, C>);
  TypeInfo info;
  info.name = ClassName(typeid(C));
  info.source = where;
  info.create = [] { return std::unique_ptr<Component>(new C()); };
  if constexpr (requires(TypeBuilder<C>& b) { C::Describe(b); }) {
    TypeBuilder<C> builder(info, *this);
    C::Describe(builder);
  }
  if constexpr (requires { { C::StartPictures() } -> std::convertible_to<std::vector<std::string>>; })
    info.startPictures = [] { return C::StartPictures(); };
  Insert(std::move(info), std::type_index(typeid(C)));
}

// ---- codecs of common field types ---------------------------------------

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static bool Read(const Json& j, T& out, FieldContext&, std::string& err) {
    if (!j.is_number()) { err = "expected a number"; return false; }
    if constexpr (std::is_integral_v<T>) {
      if (!j.is_number_integer() && !j.is_number_unsigned()) { err = "expected a whole number"; return false; }
    }
    out = j.get<T>();
    return true;
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static bool Read(const Json& j, T& out, FieldContext&, std::string& err) {
    if (!j.is_number_integer()) { err = "expected a whole number (enumeration)"; return false; }
    out = static_cast<T>(j.get<int>());
    return true;
  }
};

template <>
struct FieldCodec<bool> {
  static bool Read(const Json& j, bool& out, FieldContext&, std::string& err) {
    if (!j.is_boolean()) { err = "expected true or false"; return false; }
    out = j.get<bool>();
    return true;
  }
};

template <>
struct FieldCodec<std::string> {
  static bool Read(const Json& j, std::string& out, FieldContext&, std::string& err) {
    if (!j.is_string()) { err = "expected a text"; return false; }
    out = j.get<std::string>();
    return true;
  }
};

bool ReadFloats(const Json& j, float* out, size_t count, std::string& err);

template <>
struct FieldCodec<Vector2> {
  static bool Read(const Json& j, Vector2& v, FieldContext&, std::string& err) {
    float f[2];
    if (!ReadFloats(j, f, 2, err)) return false;
    v = {f[0], f[1]};
    return true;
  }
};

template <>
struct FieldCodec<Vector3> {
  static bool Read(const Json& j, Vector3& v, FieldContext&, std::string& err) {
    float f[3] = {0, 0, 0};
    if (j.is_array() && j.size() == 2) {
      if (!ReadFloats(j, f, 2, err)) return false;
    } else if (!ReadFloats(j, f, 3, err)) {
      return false;
    }
    v = {f[0], f[1], f[2]};
    return true;
  }
};

// Colours: "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] with channels 0..1.
bool ReadColor(const Json& j, Color& out, std::string& err);

template <>
struct FieldCodec<Color> {
  static bool Read(const Json& j, Color& c, FieldContext&, std::string& err) { return ReadColor(j, c, err); }
};

template <>
struct FieldCodec<Color32> {
  static bool Read(const Json& j, Color32& c, FieldContext&, std::string& err) {
    Color f;
    if (!ReadColor(j, f, err)) return false;
    auto b = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    c = {b(f.r), b(f.g), b(f.b), b(f.a)};
    return true;
  }
};

// A reference to an object of the same file, written as its path.
template <>
struct FieldCodec<Ref<SceneObject>> {
  static bool Read(const Json& j, Ref<SceneObject>& out, FieldContext& ctx, std::string& err) {
    if (j.is_null()) { out.Reset(); return true; }
    if (!j.is_string()) { err = "expected an object path"; return false; }
    Ref<SceneObject>* slot = &out;
    ctx.DeferReference(j.get<std::string>(), [slot](SceneObject* o, std::string&) {
      slot->Reset(o);
      return true;
    });
    return true;
  }
};

// A reference to a component: the first component of that type on the object
// at the path.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static bool Read(const Json& j, Ref<T>& out, FieldContext& ctx, std::string& err) {
    if (j.is_null()) { out.Reset(); return true; }
    if (!j.is_string()) { err = "expected an object path"; return false; }
    Ref<T>* slot = &out;
    ctx.DeferReference(j.get<std::string>(), [slot](SceneObject* o, std::string& e) {
      T* c = o->GetComponent<T>();
      if (!c) { e = "the object has no component of the referenced type"; return false; }
      slot->Reset(c);
      return true;
    });
    return true;
  }
};

// A listener set in a data file: {"object": "path", "call": "Type.method"}
// calls that registered method on the first component of that type on the
// object; it does nothing once the component is gone. Lists of listeners
// (std::vector<std::function<void()>>) are lists of these.
template <>
struct FieldCodec<std::function<void()>> {
  static bool Read(const Json& j, std::function<void()>& out, FieldContext& ctx, std::string& err);
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static bool Read(const Json& j, std::vector<T>& out, FieldContext& ctx, std::string& err) {
    if (!j.is_array()) { err = "expected a list"; return false; }
    out.clear();
    out.resize(j.size());  // sized first: deferred references point into it
    for (size_t i = 0; i < j.size(); ++i) {
      if (!FieldCodec<T>::Read(j[i], out[i], ctx, err)) {
        err = "[" + std::to_string(i) + "]: " + err;
        return false;
      }
    }
    return true;
  }
};

// ---- reading reference fields back as objects ------------------------------

template <>
struct FieldObjects<Ref<SceneObject>> {
  static void Collect(const Ref<SceneObject>& r, std::vector<SceneObject*>& out) { out.push_back(r.Get()); }
};

template <class T>
struct FieldObjects<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void Collect(const Ref<T>& r, std::vector<SceneObject*>& out) {
    T* c = r.Get();
    out.push_back(c ? &static_cast<Component*>(c)->Object() : nullptr);
  }
};

template <class T>
struct FieldObjects<std::vector<T>, std::enable_if_t<ReferenceField<T>>> {
  static void Collect(const std::vector<T>& list, std::vector<SceneObject*>& out) {
    for (auto& item : list) FieldObjects<T>::Collect(item, out);
  }
};

}  // namespace core
