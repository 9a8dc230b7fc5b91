#include "makeover/CleaningTask.h"

#include "core/data/Registry.h"
#include "core/scene/SceneObject.h"
#include "core/time/Time.h"
#include "core/util/Log.h"
#include "makeover/Impact.h"
#include "makeover/Masking.h"

namespace makeover {

void CleaningTask::Describe(core::TypeBuilder<CleaningTask>& t) {
  t.Field("impact", &CleaningTask::impact);
  t.Field("layer", &CleaningTask::layer);
  t.Field("doneFraction", &CleaningTask::doneFraction);
  t.Field("checkEveryFrames", &CleaningTask::checkEveryFrames);
}

namespace {
// Faint brush edges left behind do not count as mess.
constexpr uint8_t kVisibleAlpha = 40;
}  // namespace

void CleaningTask::TakeBaseline(const core::Texture2D& t) {
  baseWidth = t.Width();
  baseHeight = t.Height();
  // One look: the mess picture need not keep its bytes for it.
  const std::vector<uint8_t>& bytes = t.PeekRawData();
  const uint8_t* px = bytes.data();
  const size_t n = bytes.size() / 4;
  messAt.clear();
  for (size_t i = 0; i < n; ++i)
    if (px[i * 4 + 3] > kVisibleAlpha) messAt.push_back(static_cast<uint32_t>(i));
  messCount = messAt.size();
  haveBaseline = true;
}

double CleaningTask::ClearedFraction() const {
  const core::RawImage* l = layer.Get();
  const core::Texture2D* t = l ? l->texture.get() : nullptr;
  if (!t || !haveBaseline || messCount == 0 || t->Width() != baseWidth || t->Height() != baseHeight) return 0;
  // Bytes dropped after upload cannot be measured.
  if (t->RawData().size() != static_cast<size_t>(baseWidth) * static_cast<size_t>(baseHeight) * 4) return 0;
  const uint8_t* px = t->RawData().data();
  size_t cleared = 0;
  for (uint32_t i : messAt)
    if (px[static_cast<size_t>(i) * 4 + 3] <= kVisibleAlpha) ++cleared;
  return static_cast<double>(cleared) / static_cast<double>(messCount);
}

bool CleaningTask::MessGone(const core::RawImage& layer) {
  return !layer.texture && !layer.Object().ActiveInHierarchy();
}

void CleaningTask::Update() {
  if (done) return;
  core::RawImage* l = layer.Get();
  const core::Texture2D* t = l ? l->texture.get() : nullptr;
  if (!t) return;
  // The layer as the scene shows it first is the whole mess; the painting
  // engine later swaps in its own copy of the same picture.
  if (!haveBaseline || t->Width() != baseWidth || t->Height() != baseHeight) {
    TakeBaseline(*t);
    measured = t;
    measuredVersion = t->Version();
    if (messCount == 0) core::Log::Warning("CleaningTask: the mess layer shows no mess");
    return;
  }
  if (t == measured && t->Version() == measuredVersion) return;
  const uint64_t frame = core::Time::FrameCount();
  if (frame - lastCheckFrame < static_cast<uint64_t>(checkEveryFrames > 0 ? checkEveryFrames : 1)) return;
  lastCheckFrame = frame;
  measured = t;
  measuredVersion = t->Version();
  if (messCount == 0 || ClearedFraction() < doneFraction) return;

  done = true;
  l->Object().SetActive(false);
  // The mess is gone for good: neither the engine nor the hidden layer needs
  // its mask any more (steps that still hold it change nothing she sees).
  if (Masking* m = Masking::instance.Get()) m->Recall(l, {});
  l->texture.reset();
  if (Impact* i = impact.Get()) i->OnImpactCompleted(i);
  else core::Log::Warning("CleaningTask: a task finished without an impact to report it");
}

}  // namespace makeover
