#pragma once
// Opens the lucky-bag events the host asks for: each accepted operation puts
// a fresh copy of its event template under this object.
#include <functional>
#include <string>
#include <string_view>

#include "core/scene/Component.h"

namespace core {
class SceneObject;
}

namespace host {

class JOperateFunction : public core::Component {
 public:
  static void Describe(core::TypeBuilder<JOperateFunction>& t);
  // Event templates (data files under assets/, by path without extension).
  std::string LBR;  // lucky-bag rain
  std::string RP;   // random props

  void AcceptOperate(std::string_view type);

  // Builds a copy of a template under `parent`; nullptr (after logging) when
  // it cannot. The data-file loader unless replaced (tests); null restores it.
  using TemplateLoader = std::function<core::SceneObject*(std::string_view path, core::SceneObject* parent)>;
  static void SetTemplateLoader(TemplateLoader loader);

 private:
  void Spawn(const std::string& path);
};

}  // namespace host
