// The panels that no screen opens (the two other shops) and the sign-in
// view, drawn headless in both languages; the pictures land in the build
// folder for a look.
#include <filesystem>

#include "PrizesFixture.h"
#include "core/platform/Device.h"
#include "core/platform/SdlPlatform.h"
#include "shell/ShopPanel.h"
#include "shell/SignViewInfo.h"
#include "shell/UnlockPanel.h"
#include "shell/UnlockSkinShopPanel.h"

namespace {

using namespace shell;

class Render : public PrizesFixture {
 protected:
  void SetUp() override {
    PrizesFixture::SetUp();
    auto p = core::SdlPlatform::Create({.headless = true, .width = 1080, .height = 1920});
    ASSERT_NE(p, nullptr);
    platform = p.get();
    engine.SetPlatform(std::move(p));
    folder = std::filesystem::path(MAKEOVER_BINARY_DIR) / "prizes_shots";
    std::filesystem::create_directories(folder);
  }
  // Saves the screen and checks that the panel's middle is drawn, not the
  // clear colour.
  void Shot(const std::string& name) {
    Real(1.2);
    ASSERT_TRUE(platform->SaveScreenshot(folder / name)) << name;
    core::Color32 c = platform->ReadPixel(540, 1500);
    EXPECT_GT(int(c.r) + c.g + c.b, 200) << name;
  }
  core::SdlPlatform* platform = nullptr;
  std::filesystem::path folder;
};

TEST_F(Render, ShopsAndSignViewInBothLanguages) {
  for (auto lang : {services::Language::English, services::Language::Chinese}) {
    services::LanguageManager::mLanguage = lang;
    std::string sfx = lang == services::Language::Chinese ? "_zh.png" : "_en.png";
    ShopPanel* shop = Open<ShopPanel>();
    Shot("ShopPanel_skins" + sfx);
    shop->ChangeWearForm();
    Shot("ShopPanel_wear" + sfx);
    Close<ShopPanel>();
    Open<UnlockSkinShopPanel>()->UnLock(2);
    Shot("UnlockPanel" + sfx);
    Close<UnlockPanel>();
    Shot("UnlockSkinShopPanel" + sfx);
    Close<UnlockSkinShopPanel>();
    core::SceneObject* view = core::Templates::Instantiate("UI/SignViewInfo", ui().CanvasTrans());
    ASSERT_NE(view, nullptr);
    Frames(1);
    view->GetComponent<SignViewInfo>()->Show();
    Shot("SignViewInfo" + sfx);
    core::SceneObject::Destroy(view);
    Frames(1);
  }
}

}  // namespace
