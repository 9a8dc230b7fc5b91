/*
 * Keeps one canvas and a dictionary of open panels, looked up by class name. ShowPanel makes sure
 * of the canvas, then returns the live panel or instantiates its template and records it.
 * HidePanel lets the panel finish hiding, then destroys it and drops its entry. GetPanel erases an
 * entry whose object is gone, so a lookup through it gives a live panel or null.
 */
#include "shell/UIManager.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "core/Engine.h"
#include "core/data/DataFile.h"
#include "core/platform/Input.h"
#include "core/util/Log.h"

namespace shell {

UIManager& UIManager::Instance() { return core::Engine::Get().Owned<UIManager>(); }

std::string UIManager::SimpleName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates with malloc, so the buffer is released with free; if it fails, the
  // raw type name is used.
  std::unique_ptr<char, void (*)(void*)> dem(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string full = status == 0 && dem ? dem.get() : type.name();
  size_t colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

core::SceneObject* UIManager::CanvasTrans() {
  if (core::SceneObject* c = canvasTrans.Get(); c && !c->IsDestroyed()) return c;
  // A new canvas means the panels of the old one are gone too.
  panelDic.clear();
  std::string error;
  core::SceneObject* c = core::Templates::Instantiate(kCanvasPath, nullptr, &error);
  if (!c) {
    core::Log::Error("UIManager: no panel canvas: " + error);
    return nullptr;
  }
  c->DontDestroyOnLoad();
  canvasTrans.Reset(c);
  core::Input::SetBackKeyTaker(kBackKeyLayer, [] { return UIManager::Instance().TakeBackKey(); });
  return c;
}

bool UIManager::TakeBackKey() {
  core::SceneObject* canvas = canvasTrans.Get();
  if (!canvas || canvas->IsDestroyed()) return false;
  // Newest child last: walk from the top down.
  for (size_t i = canvas->ChildCount(); i-- > 0;) {
    core::SceneObject* child = canvas->Child(i);
    if (!child || child->IsDestroyed() || !child->ActiveInHierarchy()) continue;
    auto* panel = child->GetComponent<BasePanel>();
    // A panel no longer recorded in panelDic can still sit in the canvas; only the recorded one
    // may take the key.
    if (!panel || panel->Hiding() || GetPanel(panel->TypeName()) != panel) continue;
    if (panel->OnBackKey()) return true;
  }
  return false;
}

BasePanel* UIManager::GetPanel(std::string_view key) {
  auto it = panelDic.find(key);
  if (it == panelDic.end()) return nullptr;
  BasePanel* p = it->second.Get();
  if (!p || p->Object().IsDestroyed()) {
    panelDic.erase(it);  // destroyed behind our back (engine shut down)
    return nullptr;
  }
  return p;
}

BasePanel* UIManager::ShowPanel(std::string_view key) {
  // Comes before the lookup, since making a new canvas clears panelDic.
  core::SceneObject* canvas = CanvasTrans();
  if (BasePanel* live = GetPanel(key)) return live;
  if (!canvas) return nullptr;
  std::string path = std::string(kPanelFolder) + std::string(key);
  std::string error;
  core::SceneObject* obj = core::Templates::Instantiate(path, canvas, &error);
  if (!obj) {
    core::Log::Error("UIManager: cannot show " + std::string(key) + ": " + error);
    return nullptr;
  }
  obj->SetAsLastSibling();  // drawn above every earlier panel
  auto* panel = dynamic_cast<BasePanel*>(obj->GetComponentByTypeName(key));
  if (!panel) {
    core::Log::Error("UIManager: template " + path + " has no " + std::string(key) + " on its root");
    core::SceneObject::Destroy(obj);
    return nullptr;
  }
  // Recorded before ShowPanel runs, so code called from there already finds the panel by key.
  panelDic[std::string(key)].Reset(panel);
  panel->ShowPanel();
  return panel;
}

void UIManager::HidePanel(std::string_view key) {
  BasePanel* panel = GetPanel(key);
  if (!panel) return;
  core::Ref<BasePanel> target(panel);
  // The callback may run after the caller's string is gone, so it holds its own copy of the key.
  std::string name(key);
  panel->HidePanel([this, target, name] {
    core::Log::Debug("删除面板");
    BasePanel* p = target.Get();
    if (p) core::SceneObject::Destroy(&p->Object());
    // A later show may already have put a new panel under this key.
    auto it = panelDic.find(name);
    // The entry is removed when it is empty or still names this panel; a different panel under the
    // key stays.
    if (it != panelDic.end() && (!it->second || it->second.Get() == p)) panelDic.erase(it);
  });
}

}  // namespace shell
