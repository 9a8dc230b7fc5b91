// Sound files as found in the assets folder: any bytes named .wav or .ogg.
// Each is refused with a line or becomes a clip of a sensible length.
// Input: one byte choosing the extension (even .wav, odd .ogg), then the file.
// fuzz-libs: core
#include <cmath>
#include <cstdlib>

#include "FuzzSupport.h"
#include "core/Engine.h"
#include "core/audio/Audio.h"
#include "core/audio/AudioClip.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  [[maybe_unused]] static core::Engine* engine = new core::Engine();  // the store, data folder and sound live in it
  fuzz::QuietLog();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!core::Audio::Open()) std::abort();  // nothing would be fuzzed
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const auto file = fuzz::ScratchDir() / (data[0] % 2 ? "sound.ogg" : "sound.wav");
  fuzz::WriteFile(file, data + 1, size - 1);
  auto clip = core::AudioClip::LoadFile(file);
  if (!clip) return 0;
  FUZZ_CHECK(std::isfinite(clip->Length()) && clip->Length() >= 0, "a clip has a length");
  return 0;
}
