/*
 * Asks a sum before it runs a waiting action. Install makes Ask the guard; Ask builds a gate from
 * the template, Open stores the action and shows either a question or the locked note, and Choose
 * closes the gate before it counts a wrong answer or runs the action. A gate object takes one
 * answer at most and is then destroyed, so the wrong-answer count and the lock live in a state
 * shared by all gates.
 */
#include "services/ParentalGate.h"

#include <algorithm>
#include <utility>

#include "core/data/DataFile.h"
#include "core/data/Registry.h"
#include "core/platform/Input.h"
#include "core/time/Time.h"
#include "core/ui/Text.h"
#include "core/util/Log.h"
#include "core/util/Random.h"
#include "host/ClientIdeMessage.h"
#include "services/LanguageManager.h"
#include "services/MusicManager.h"

namespace services {
namespace {
struct GateState {
  core::Ref<ParentalGate> open;
  int wrongInRow = 0;
  double lockedUntil = -1;  // real time
};
GateState& State() {
  static GateState s;
  return s;
}

core::Text* Label(const core::Ref<core::Button>& b) {
  core::Button* button = b.Get();
  if (!button) return nullptr;
  if (auto* t = button->Object().GetComponent<core::Text>()) return t;
  for (size_t i = 0; i < button->Object().ChildCount(); ++i)
    if (core::SceneObject* c = button->Object().Child(i))
      if (auto* t = c->GetComponent<core::Text>()) return t;
  return nullptr;
}
}  // namespace

void ParentalGate::Describe(core::TypeBuilder<ParentalGate>& t) {
  t.Field("question", &ParentalGate::question);
  t.Field("answers", &ParentalGate::answers);
  t.Field("closeBtn", &ParentalGate::closeBtn);
  t.Field("answerGroup", &ParentalGate::answerGroup);
  t.Field("lockedNote", &ParentalGate::lockedNote);
  t.Field("EnglishNumbers", &ParentalGate::EnglishNumbers);
  t.Field("ChineseNumbers", &ParentalGate::ChineseNumbers);
  t.Field("EnglishVoice", &ParentalGate::EnglishVoice);
  t.Field("ChineseVoice", &ParentalGate::ChineseVoice);
  t.Field("answer", &ParentalGate::answer);
  t.Field("wrong", &ParentalGate::wrong);
}

void ParentalGate::Install() {
  State() = GateState{};
  host::OutsideGate::SetGuard([](host::OutsideGate::Action action) { Ask(std::move(action)); });
}

// No timer ends the lock; each call compares the clock. A lock set at 100 seconds holds until 160.
bool ParentalGate::Locked() { return core::Time::RealTime() < State().lockedUntil; }

void ParentalGate::Ask(host::OutsideGate::Action action, bool evenWhenOff) {
  if (!action) return;
  auto* receiver = host::ClientIdeMessage::Instance.Get();
  if (!evenWhenOff && receiver && !receiver->parentalGate) {
    action();
    return;
  }
  // A second tap behind an open gate: the first request stands.
  if (ParentalGate* g = State().open.Get(); g && !g->closing_) return;
  std::string error;
  core::SceneObject* obj = core::Templates::Instantiate(kTemplate, nullptr, &error);
  auto* gate = obj ? obj->GetComponent<ParentalGate>() : nullptr;
  if (!gate) {
    // Without its screen the gate cannot ask: nothing leaves the game.
    core::Log::Error("grown-up gate: cannot show " + std::string(kTemplate) + (error.empty() ? "" : ": " + error));
    if (obj) core::SceneObject::Destroy(obj);
    return;
  }
  gate->Open(std::move(action));
}

void ParentalGate::Awake() {
  if (core::Button* b = closeBtn.Get())
    Keep(b->onClick.Subscribe([this] {
      MusicManager::PlayClick();
      Close();
    }));
  for (auto& r : answers)
    if (core::Button* b = r.Get()) {
      // The tap compares with `answer` as it is then, so the buttons can be bound before a
      // question exists.
      core::Ref<core::Button> self(b);
      Keep(b->onClick.Subscribe([this, self] { Choose(self.Get() == answer.Get()); }));
    }
}

void ParentalGate::OnDestroy() {
  // A new gate may have opened while this one was closing; its slot and back key must stay.
  if (State().open.Get() == this) {
    State().open.Reset();
    core::Input::SetBackKeyTaker(kBackKeyLayer, nullptr);
  }
}

void ParentalGate::Open(host::OutsideGate::Action action) {
  action_ = std::move(action);
  State().open.Reset(this);
  // The callback holds a Ref rather than the gate itself, so it can find the gate gone and return
  // false.
  core::Ref<ParentalGate> self(this);
  core::Input::SetBackKeyTaker(kBackKeyLayer, [self] {
    ParentalGate* g = self.Get();
    if (!g || g->closing_) return false;
    g->Close();
    return true;
  });
  if (Locked()) {
    ShowLocked();
  } else {
    NewQuestion();
  }
  auto* music = MusicManager::instance.Get();
  const auto& voice = LanguageManager::IsChinese() ? ChineseVoice : EnglishVoice;
  if (music && voice) music->PlayMusic(voice);
}

void ParentalGate::NewQuestion() {
  if (core::SceneObject* g = answerGroup.Get()) g->SetActive(true);
  if (core::SceneObject* n = lockedNote.Get()) n->SetActive(false);
  // Two addends of 3 to 9: sums a grown-up does at a glance, words a
  // pre-reader cannot pick out.
  const int a = core::Random::Range(3, 10), b = core::Random::Range(3, 10);
  // Range leaves out its upper bound, so sums run from 6 to 18.
  const int sum = a + b;
  if (core::Text* q = question.Get()) q->SetText(std::to_string(a) + " + " + std::to_string(b) + " = ?");
  // Two other sums near the right one, all different.
  std::vector<int> values{sum};
  while (values.size() < 3) {
    // For 4 + 7 the offsets of -4 to 4 give 7 to 15; a repeat or the sum itself is drawn again.
    int v = sum + core::Random::Range(-4, 5);
    if (v >= 0 && std::find(values.begin(), values.end(), v) == values.end()) values.push_back(v);
  }
  for (size_t i = values.size(); i > 1; --i)
    std::swap(values[i - 1], values[static_cast<size_t>(core::Random::Range(0, static_cast<int>(i)))]);
  answer.Reset();
  wrong.Reset();
  for (size_t i = 0; i < answers.size(); ++i) {
    const bool used = i < values.size();
    if (core::Button* btn = answers[i].Get()) btn->Object().SetActive(used);
    if (!used) continue;
    if (core::Text* t = Label(answers[i])) t->SetText(Word(values[i]));
    if (values[i] == sum) answer = answers[i];
    else if (!wrong) wrong = answers[i];
  }
}

// Only Open chooses between note and question, so this note stays until the gate is closed, even
// if the lock runs out meanwhile.
void ParentalGate::ShowLocked() {
  if (core::SceneObject* g = answerGroup.Get()) g->SetActive(false);
  if (core::SceneObject* n = lockedNote.Get()) n->SetActive(true);
  if (core::Text* q = question.Get()) q->SetText("");
  answer.Reset();
  wrong.Reset();
}

void ParentalGate::Choose(bool right) {
  if (closing_) return;
  MusicManager::PlayClick();
  GateState& s = State();
  // Taken out first, because Close clears action_.
  host::OutsideGate::Action action = std::move(action_);
  action_ = nullptr;
  Close();
  if (!right) {
    if (++s.wrongInRow >= kWrongToLock) {
      // The count starts over with the lock, so the next lock again takes the full number of wrong
      // answers. The log line below spells both limits in words and must follow the constants.
      s.wrongInRow = 0;
      s.lockedUntil = core::Time::RealTime() + kLockSeconds;
      core::Log::Info("grown-up gate: locked for a minute after three wrong answers");
    }
    return;
  }
  s.wrongInRow = 0;
  // Runs last, with this gate already marked as closing, so an action that asks again gets a new
  // gate.
  if (action) action();
}

// The close button and the back key come straight here, which drops the action and leaves the
// wrong-answer count as it was.
void ParentalGate::Close() {
  if (closing_) return;
  closing_ = true;
  action_ = nullptr;
  answer.Reset();
  wrong.Reset();
  Object().SetActive(false);
  core::SceneObject::Destroy(&Object());
}

// Sums reach 18 and offsets 4, so a list with words for 0 to 22 covers every answer; a number
// beyond its list is shown in digits.
std::string ParentalGate::Word(int n) const {
  const auto& words = LanguageManager::IsChinese() ? ChineseNumbers : EnglishNumbers;
  if (n >= 0 && static_cast<size_t>(n) < words.size()) return words[static_cast<size_t>(n)];
  return std::to_string(n);
}

}  // namespace services
