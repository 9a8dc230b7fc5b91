/*
 * Owns a scene's root objects and finds objects by path; AddRoot and TakeRoot set and clear
 * scene_, so a root in the list points back to its scene.
 */
#include "core/scene/Scene.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/scene/SceneObject.h"

namespace core {

Scene::~Scene() = default;

SceneObject* Scene::AddRoot(std::unique_ptr<SceneObject> obj) {
  SceneObject* raw = obj.get();
  raw->parent_ = nullptr;
  raw->scene_ = this;
  roots_.push_back(std::move(obj));
  return raw;
}

std::unique_ptr<SceneObject> Scene::TakeRoot(SceneObject* obj) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [obj](auto& p) { return p.get() == obj; });
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<SceneObject> out = std::move(*it);
  roots_.erase(it);
  out->scene_ = nullptr;
  return out;
}

SceneObject* Scene::Find(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (auto& r : roots_)
    if (!r->IsDestroyed() && r->name == rootName) {
      // For "/Canvas/MainPanel" this asks Canvas for "MainPanel"; an empty rest gives the root
      // itself. On a miss the loop goes on, as another root may share the name.
      if (SceneObject* found = r->Find(rest)) return found;
    }
  return nullptr;
}

}  // namespace core
