#include "core/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "core/assets/Resources.h"
#include "core/audio/Audio.h"
#include "core/util/FileRead.h"
#include "core/util/Log.h"

namespace core {

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
  std::filesystem::path file = Resources::Find(path, {".ogg", ".wav"});
  if (file.empty()) {
    Log::Warning("AudioClip: no sound \"" + std::string(path) + "\"");
    return nullptr;
  }
  auto clip = LoadFile(file);
  if (clip) clip->name_ = std::string(path);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file) {
  if (!Audio::Open()) return nullptr;  // silent: already said once
  // Read whole first: only a regular file, and not without end.
  constexpr size_t kMaxSoundBytes = 64u << 20;
  std::string bytes;
  if (int err = ReadWholeFile(file, kMaxSoundBytes, bytes); err != 0) {
    Log::Warning("AudioClip: cannot open " + file.string() + ": " + ReadErrorText(err, kMaxSoundBytes));
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    Log::Warning("AudioClip: cannot open " + file.string() + ": " + SDL_GetError());
    return nullptr;
  }
  // Closed here: the mixer leaks the stream when it does not know the format.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
  SDL_RWclose(rw);
  if (!chunk) {
    Log::Warning("AudioClip: cannot read " + file.string() + ": " + Mix_GetError());
    return nullptr;
  }
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->chunk_ = chunk;
  clip->name_ = file.stem().string();
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&freq, &format, &channels) && freq > 0 && channels > 0) {
    int bytes = SDL_AUDIO_BITSIZE(format) / 8;
    if (bytes > 0) clip->length_ = static_cast<float>(chunk->alen) / static_cast<float>(freq * channels * bytes);
  }
  return clip;
}

AudioClip::~AudioClip() {
  // The mixer halts any channel still playing it.
  if (chunk_) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk_));
}

}  // namespace core
