#pragma once
// Shows or hides what a scene field points at. A field the scene left empty
// (or whose object is gone) does nothing: panels switch optional parts freely.
#include <type_traits>

#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "core/scene/SceneObject.h"

namespace core {

inline void Show(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* obj = o.Get()) obj->SetActive(on);
}

template <class T, class = std::enable_if_t<std::is_base_of_v<Component, T>>>
void Show(const Ref<T>& c, bool on) {
  if (T* t = c.Get()) t->Object().SetActive(on);
}

}  // namespace core
