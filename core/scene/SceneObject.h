#pragma once
// A node of the scene tree: name, tag, active flag, transform, components and
// children. A scene owns its roots; an object owns its children and its
// components. Destroying is deferred to the end of the frame, but a destroyed
// object is skipped by updates and lookups at once.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "core/scene/Transform.h"

namespace core {

class Scene;

class SceneObject : public Trackable {
 public:
  std::string name;
  std::string tag = "Untagged";
  // The template file this object is a copy of ("UI/DemoPanel"), set by the
  // data loader; empty for anything else. Templates::Copy builds from it.
  std::string templatePath;

  // Creates an object under `parent`, or as a root of the active scene.
  static SceneObject* Create(std::string name, SceneObject* parent = nullptr, bool active = true);
  ~SceneObject() override;
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  // Activation.
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool on);
  bool IsDestroyed() const { return destroyed_; }

  // Hierarchy.
  SceneObject* Parent() const { return parent_; }
  Scene* OwnerScene() const;
  // Moves this object under `parent` (nullptr: a root of its scene). The
  // local layout is kept unless worldPositionStays.
  void SetParent(SceneObject* parent, bool worldPositionStays = false);
  size_t ChildCount() const { return children_.size(); }
  SceneObject* Child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
  size_t SiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsLastSibling();
  // Child by path relative to this object ("a/b/c"); skips destroyed ones.
  SceneObject* Find(std::string_view path) const;
  // Path from the scene root ("/Canvas/MainPanel/playBtn").
  std::string Path() const;

  // Components.
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (!ch->destroyed_)
        if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  Component* GetComponentByTypeName(std::string_view type) const;

  // Survives scene loads (only roots can; a child's root is moved).
  void DontDestroyOnLoad();

  // Deferred destruction (end of frame) of an object or of one component.
  static void Destroy(SceneObject* obj);
  static void Destroy(Component* c);

  // Lookups over the active scene and the survivors.
  static SceneObject* Find(std::string_view nameOrPath, bool global);
  static SceneObject* FindWithTag(std::string_view tag);
  static std::vector<SceneObject*> FindAllWithTag(std::string_view tag);
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false);
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

  // Walks every live object: scene roots in order, depth first.
  static void ForEachRoot(const std::function<void(SceneObject&)>& fn);

 private:
  friend class Engine;
  friend class Scene;
  friend class Scenes;
  explicit SceneObject(std::string n);

  Component* Attach(std::unique_ptr<Component> c);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (destroyed_ || (!includeInactive && !ActiveInHierarchy())) return;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }
  void ActivationChanged(bool nowActive);  // hierarchy-wide propagation
  void MarkDestroyed();
  std::unique_ptr<SceneObject> Detach();

  Transform transform_;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  SceneObject* parent_ = nullptr;
  Scene* scene_ = nullptr;  // only set on roots
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* SceneObject::FindObjectOfType(bool includeInactive) {
  T* found = nullptr;
  ForEachRoot([&](SceneObject& root) {
    if (!found) found = root.GetComponentInChildren<T>(includeInactive);
  });
  return found;
}

template <class T>
std::vector<T*> SceneObject::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  ForEachRoot([&](SceneObject& root) { root.CollectInChildren<T>(out, includeInactive); });
  return out;
}

}  // namespace core
