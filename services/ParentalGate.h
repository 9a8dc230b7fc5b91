#pragma once
// The grown-up gate: before the game opens anything outside itself, a sum
// to solve ("7 + 5") with three answers spelled in words, which a young
// child cannot read alone. The right answer lets the one waiting action
// through; a wrong one closes the gate and drops it; three wrong in a row
// lock the gate for a minute. A host that brings its own gate switches it
// off in the channel configuration ("parentalGate": false).
#include <memory>
#include <string>
#include <vector>

#include "core/audio/AudioClip.h"
#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "core/scene/SceneObject.h"
#include "core/ui/Button.h"
#include "core/ui/Text.h"
#include "host/OutsideGate.h"

namespace services {

class ParentalGate : public core::Component {
 public:
  static void Describe(core::TypeBuilder<ParentalGate>& t);

  static constexpr const char* kTemplate = "UI/ParentalGate";
  static constexpr int kBackKeyLayer = 90;  // above the panels, below the host's screens
  static constexpr int kWrongToLock = 3;
  static constexpr double kLockSeconds = 60;

  // Set in the template.
  core::Ref<core::Text> question;
  std::vector<core::Ref<core::Button>> answers;  // three, each with a Text child
  core::Ref<core::Button> closeBtn;
  core::Ref<core::SceneObject> answerGroup;  // the question and its answers, hidden while locked
  core::Ref<core::SceneObject> lockedNote;   // shown while locked
  // Number words from zero on, index = value.
  std::vector<std::string> EnglishNumbers;
  std::vector<std::string> ChineseNumbers;
  std::shared_ptr<core::AudioClip> EnglishVoice;  // "ask a grown-up"
  std::shared_ptr<core::AudioClip> ChineseVoice;
  // The button with the right answer and one with a wrong one, set with
  // each question (scripts tap them: `ParentalGate.answer`).
  core::Ref<core::Button> answer;
  core::Ref<core::Button> wrong;

  // Becomes the guard of every outside action (app wiring, once per engine);
  // forgets wrong answers and locks of an earlier run.
  static void Install();
  // Shows the gate for `action`, or runs it at once when the channel
  // switched the gate off (unless `evenWhenOff`: the game's own grown-up
  // questions, such as deleting a picture, no host gate answers). While a
  // gate is open a second request is dropped.
  static void Ask(host::OutsideGate::Action action, bool evenWhenOff = false);
  static bool Locked();

  void Awake() override;
  void OnDestroy() override;

 private:
  void Open(host::OutsideGate::Action action);
  void NewQuestion();
  void ShowLocked();
  void Choose(bool right);
  void Close();
  std::string Word(int n) const;

  host::OutsideGate::Action action_;
  bool closing_ = false;
};

}  // namespace services
