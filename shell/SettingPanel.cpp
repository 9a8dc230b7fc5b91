/*
 * Controls two separate sets of audio settings: the sliders drive the levels of BKMusic, the
 * toggles drive the source volumes of MusicManager and the flags of SessionManager. Init puts the
 * stored switches into the toggles before it subscribes to them; from then on a change is stored,
 * applied and marked in one go. Slider positions are not stored here but read back from the audio
 * service, or from the store when none runs.
 */
#include "shell/SettingPanel.h"

#include "core/store/Preferences.h"
#include "services/BKMusic.h"
#include "services/MusicManager.h"
#include "host/AdShow.h"
#include "host/ClientIdeSystem.h"
#include "services/SessionManager.h"
#include "shell/UIManager.h"

namespace shell {

void SettingPanel::Describe(core::TypeBuilder<SettingPanel>& t) {
  DescribeBasePanel(t);
  t.Field("closeBtn", &SettingPanel::closeBtn);
  t.Field("musicSlider", &SettingPanel::musicSlider);
  t.Field("soundSlider", &SettingPanel::soundSlider);
  t.Field("email", &SettingPanel::email);
  t.Field("soundToggle", &SettingPanel::soundToggle);
  t.Field("musicToggle", &SettingPanel::musicToggle);
  t.Field("SoundOff", &SettingPanel::SoundOff);
  t.Field("MusicOff", &SettingPanel::MusicOff);
  // These method names differ from the toggle fields above only in the case of the first letter,
  // so spelling matters where they are looked up.
  t.Method("MusicToggle", &SettingPanel::MusicToggle);
  t.Method("SoundToggle", &SettingPanel::SoundToggle);
  t.Method("OpenPanel", &SettingPanel::OpenPanel);
}

namespace {

using services::BKMusic;

// The shell audio's levels; read from the store when no service runs.
float MusicLevel() {
  // The running service's own value goes first; the stored level, 1 when the key is missing, is
  // used only without a service.
  if (services::BKMusic* bk = services::BKMusic::instance.Get()) return bk->MusicValue();
  return core::Preferences::GetFloat(services::BKMusic::kMusicKey, 1);
}
float SoundLevel() {
  if (services::BKMusic* bk = services::BKMusic::instance.Get()) return bk->SoundValue();
  return core::Preferences::GetFloat(services::BKMusic::kSoundKey, 1);
}

void SetSwitch(std::string_view key, bool on) {
  core::Preferences::SetInt(key, on ? 1 : 0);
  core::Preferences::Save();
}

void ShowMark(const core::Ref<core::SceneObject>& mark, bool on) {
  if (core::SceneObject* m = mark.Get()) m->SetActive(on);
}

}  // namespace

void SettingPanel::Init() {
  // Only a stored 1 means on. With the keys missing both toggles start off and both "off" marks
  // show. These keys are the panel's own; BKMusic has constants of the same names for its levels.
  bool musicOn = core::Preferences::GetInt(kMusicKey, 0) == 1;
  bool soundOn = core::Preferences::GetInt(kSoundKey, 0) == 1;
  // Set without notice, so that filling in the stored state does not pass for a player's change.
  if (core::Toggle* t = musicToggle.Get()) t->SetIsOnWithoutNotify(musicOn);
  if (core::Toggle* t = soundToggle.Get()) t->SetIsOnWithoutNotify(soundOn);
  // The "off" marks follow the stored switches, so a panel opened again
  // shows what was chosen last time.
  ShowMark(MusicOff, !musicOn);
  ShowMark(SoundOff, !soundOn);

  // Both the panel and its text are looked up when the answer arrives, as either may be gone by
  // then.
  core::Ref<SettingPanel> self(this);
  host::ClientIdeSystem::Control("onChannelInfo", host::ClientIdeSystem::ChannelCallback([self](host::ChannelObj c) {
                                   SettingPanel* p = self.Get();
                                   core::Text* t = p ? p->email.Get() : nullptr;
                                   if (!t) return;
                                   t->Object().SetActive(c.showMail);
                                   t->SetText(host::AdShow::AdFanYi("客服邮箱:", "Email:") + c.mail);
                                 }));

  // Closed through the manager like every other panel, so the next request
  // from the main or game panel opens it again.
  OnClick(closeBtn, [] {
    UIManager::Instance().HidePanel<SettingPanel>();
    Click();
  });
  if (core::Slider* s = musicSlider.Get())
    s->onValueChanged.Subscribe(*this, [this](float v) {
      // The slider is set to the level read back, so it shows what the service holds and not just
      // where it was dragged. Without a service it returns to the stored level. The silent set
      // keeps this handler from triggering itself.
      if (services::BKMusic* bk = services::BKMusic::instance.Get()) bk->ChangeMusicValue(v);
      if (core::Slider* sl = musicSlider.Get()) sl->SetValueWithoutNotify(MusicLevel());
    });
  if (core::Slider* s = soundSlider.Get())
    s->onValueChanged.Subscribe(*this, [this](float v) {
      if (services::BKMusic* bk = services::BKMusic::instance.Get()) bk->ChangeSoundValue(v);
      if (core::Slider* sl = soundSlider.Get()) sl->SetValueWithoutNotify(SoundLevel());
    });
  // The new state passed in is dropped because playMusic reads the toggle itself; that lets
  // MusicToggle be called by name without an argument.
  if (core::Toggle* t = musicToggle.Get()) t->onValueChanged.Subscribe(*this, [this](bool) { MusicToggle(); });
  if (core::Toggle* t = soundToggle.Get()) t->onValueChanged.Subscribe(*this, [this](bool) { SoundToggle(); });
}

// Runs on show and on hide, so the sliders pick up levels changed elsewhere in the meantime.
void SettingPanel::ShowLevels() {
  if (core::Slider* s = musicSlider.Get()) s->SetValueWithoutNotify(MusicLevel());
  if (core::Slider* s = soundSlider.Get()) s->SetValueWithoutNotify(SoundLevel());
}

void SettingPanel::ShowPanel() {
  BasePanel::ShowPanel();
  ShowLevels();
  host::AdShow::AdCom();
}

void SettingPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  ShowLevels();
  host::AdShow::AdHome();
}

// Unlike ShowPanel, this skips the base class, the slider refresh and the host call.
void SettingPanel::OpenPanel() {
  Object().SetActive(true);
  Click();
}

void SettingPanel::MusicToggle() {
  Click();
  host::AdShow::AdCom();
  playMusic();
}

void SettingPanel::SoundToggle() {
  Click();
  host::AdShow::AdCom();
  playSound();
}

void SettingPanel::playMusic() {
  core::Toggle* t = musicToggle.Get();
  // A missing toggle counts as off: 0 is stored and the mark appears.
  bool on = t && t->IsOn();
  SetSwitch(kMusicKey, on);
  services::MusicManager* m = services::MusicManager::instance.Get();
  // A missing manager or source skips only the volume; the flag and the mark still follow the
  // switch.
  if (core::AudioSource* s = m ? m->musicAudioSource.Get() : nullptr) s->SetVolume(on ? 1.0f : 0.0f);
  services::SessionManager::isMusicOn = on;
  ShowMark(MusicOff, !on);
}

void SettingPanel::playSound() {
  core::Toggle* t = soundToggle.Get();
  bool on = t && t->IsOn();
  SetSwitch(kSoundKey, on);
  services::MusicManager* m = services::MusicManager::instance.Get();
  // The "on" volume is kSoundOnVolume here, where music uses 1.
  if (core::AudioSource* s = m ? m->soundsAudioSource.Get() : nullptr) s->SetVolume(on ? kSoundOnVolume : 0.0f);
  services::SessionManager::isSoundOn = on;
  ShowMark(SoundOff, !on);
}

}  // namespace shell
