#include "frontend/Activity8.h"

#include "core/Engine.h"
#include "core/data/Registry.h"
#include "core/scene/Scene.h"
#include "core/store/DataFolder.h"
#include "core/util/Log.h"
#include "services/Gallery.h"
#include "services/MusicManager.h"
#include "host/AdShow.h"
#include "makeover/BlinkScript.h"
#include "shell/LoadPanel.h"
#include "shell/UIManager.h"

namespace frontend {

void Activity8::Describe(core::TypeBuilder<Activity8>& t) {
  t.Field("overPanel", &Activity8::overPanel);
  t.Field("flash", &Activity8::flash);
  t.Method("CaptureScreenshot", &Activity8::CaptureScreenshot);
  t.Method("lastGame", &Activity8::lastGame);
  t.Method("onclick", &Activity8::onclick);
  t.Method("Off2s", &Activity8::Off2s);
  t.Method("RateUs", &Activity8::RateUs);
}

std::filesystem::path Activity8::ScreenshotPath() { return core::DataFolder::Path() / kFileName; }

void Activity8::CaptureScreenshot() {
  if (services::MusicManager* m = services::MusicManager::instance.Get()) m->PlayMusic(m->CameraSound);
  // Encoded off the main thread; the file appears whole (temp + rename) or not at all.
  if (core::Platform* platform = core::Engine::Get().GetPlatform()) {
    makeover::BlinkScript::OpenEveryEye();  // a picture with open eyes
    if (CameraFlash* f = flash.Get()) f->Object().SetActive(false);  // nor the last flash
    std::filesystem::path file = ScreenshotPath();
    std::vector<core::Platform::PictureFile> files{{file, 0}};
    services::Gallery::AddTo(files);  // and its own copy in the gallery
    platform->SaveScreenshotAsync(std::move(files), [file](bool ok) {
      if (!ok) core::Log::Warning("Activity8: could not save " + file.string());
    });
    if (CameraFlash* f = flash.Get()) f->Play();
  } else {
    core::Log::Warning("Activity8: no screen to capture");
  }
  // The end panel follows whether or not the file could be written.
  Invoke(kEndPanelDelay, [this] { lastGame(); });
}

void Activity8::lastGame() {
  if (core::SceneObject* o = overPanel.Get()) o->SetActive(true);
  host::AdShow::AdCom();
}

void Activity8::onclick() {
  shell::LoadPanel* panel = shell::UIManager::Instance().ShowPanel<shell::LoadPanel>();
  if (!panel) {
    core::Log::Warning("Activity8: no loading panel, staying on the end panel");
    return;
  }
  panel->GoMain([] {
    core::Scenes::LoadScene("Menu");
    host::AdShow::AdHome();
  });
}

void Activity8::Off2s() {
  if (core::SceneObject* o = overPanel.Get()) o->SetActive(false);
}

}  // namespace frontend
