#pragma once
// The one place that opens and closes shell panels. A panel is made from its
// template "UI/<ClassName>" on request, at most one per type lives at a time,
// and a hidden panel is destroyed once its hide animation ends.
#include <map>
#include <string>
#include <string_view>
#include <typeinfo>

#include "core/scene/Ref.h"
#include "core/scene/SceneObject.h"
#include "shell/BasePanel.h"

namespace core {
class Engine;
}

namespace shell {

class UIManager {
 public:
  // Created on first use; lives for the run.
  static UIManager& Instance();

  // The canvas root every panel is placed under; made from "UI/Canvas" and
  // kept across scene loads. Made again if it is gone (a new engine).
  core::Ref<core::SceneObject> canvasTrans;
  // Key: the panel type's simple class name ("MainPanel").
  std::map<std::string, core::Ref<BasePanel>, std::less<>> panelDic;

  template <class T>
  T* ShowPanel() {
    return dynamic_cast<T*>(ShowPanel(PanelKey<T>()));
  }
  template <class T>
  void HidePanel() {
    HidePanel(PanelKey<T>());
  }
  template <class T>
  T* GetPanel() {
    return dynamic_cast<T*>(GetPanel(PanelKey<T>()));
  }

  // The same by class name, for panels this code does not know by type.
  // ShowPanel gives null (and logs) when the template or its panel is missing.
  BasePanel* ShowPanel(std::string_view key);
  void HidePanel(std::string_view key);
  BasePanel* GetPanel(std::string_view key);

  core::SceneObject* CanvasTrans();

  // The back key goes to the topmost live panel first (drawn last, not on
  // its way out); false when every live panel lets it pass.
  bool TakeBackKey();
  // Panels sit above the game's scenes, below the host's own screens.
  static constexpr int kBackKeyLayer = 50;

  template <class T>
  static const std::string& PanelKey() {
    static const std::string key = SimpleName(typeid(T));
    return key;
  }
  // "shell::MainPanel" -> "MainPanel".
  static std::string SimpleName(const std::type_info& type);

  static constexpr std::string_view kCanvasPath = "UI/Canvas";
  static constexpr std::string_view kPanelFolder = "UI/";

 private:
  friend class core::Engine;  // one per engine
  UIManager() = default;
};

}  // namespace shell
