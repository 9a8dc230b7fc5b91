/*
 * Turns an operation's text into a live scene object. AcceptOperate compares the text exactly with
 * two known types and passes the matching template path to Spawn, which builds the copy through a
 * replaceable loader held by the engine. Any other text is logged and changes nothing.
 */
#include "host/JOperateFunction.h"

#include "core/Engine.h"
#include "core/data/DataFile.h"
#include "core/data/Registry.h"
#include "core/scene/SceneObject.h"
#include "core/util/Log.h"

namespace host {
namespace {
JOperateFunction::TemplateLoader& Loader() {
  struct Slot {
    JOperateFunction::TemplateLoader load;
  };
  JOperateFunction::TemplateLoader& loader = core::Engine::Get().Owned<Slot>().load;
  // Empty on first use and after SetTemplateLoader(nullptr); filling it here lets Spawn call the
  // result without a check.
  if (!loader)
    loader = [](std::string_view path, core::SceneObject* parent) { return core::Templates::Instantiate(path, parent); };
  return loader;
}
}  // namespace

void JOperateFunction::Describe(core::TypeBuilder<JOperateFunction>& t) {
  t.Field("LBR", &JOperateFunction::LBR);
  t.Field("RP", &JOperateFunction::RP);
}

void JOperateFunction::SetTemplateLoader(TemplateLoader loader) { Loader() = std::move(loader); }

void JOperateFunction::AcceptOperate(std::string_view type) {
  core::Log::Debug("接收到类型" + std::string(type) + ",请求显示");
  if (type == "Lucky bag rain") {
    core::Log::Debug("福袋雨事件处理");
    Spawn(LBR);
  } else if (type == "Random props") {
    core::Log::Debug("随机道具事件处理");
    Spawn(RP);
  }
}

void JOperateFunction::Spawn(const std::string& path) {
  if (path.empty()) return;  // no template set in the scene
  if (core::SceneObject* copy = Loader()(path, &Object())) copy->SetActive(true);
}

}  // namespace host
