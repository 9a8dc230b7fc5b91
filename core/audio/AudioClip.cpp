#include "core/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "core/assets/Resources.h"
#include "core/audio/Audio.h"
#include "core/util/FileRead.h"
#include "core/util/Log.h"

namespace core {
namespace {

uint32_t Le32(const unsigned char* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// A WAV file ("RIFF....WAVE") whose chunks do not all lie inside its bytes is
// refused before decoding: the decoder takes a chunk's stated length as what
// to allocate (a 20 KB file could ask for 4 GB). Other files pass.
bool WavChunksFit(const std::string& bytes, std::string& why) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) return true;
  if (Le32(b + 4) > n - 8) {
    why = "its RIFF length runs past the end of the file";
    return false;
  }
  for (size_t pos = 12; pos + 8 <= n;) {
    const uint64_t len = Le32(b + pos + 4);
    if (len > n - pos - 8) {
      why = "a chunk runs past the end of the file";
      return false;
    }
    pos += 8 + static_cast<size_t>(len) + (len & 1);  // chunks are padded to even lengths
  }
  return true;
}

Mix_Chunk* DecodeWhole(const std::string& bytes, std::string& why) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    why = SDL_GetError();
    return nullptr;
  }
  // Closed here: the mixer leaks the stream when it does not know the format.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
  SDL_RWclose(rw);
  if (!chunk) why = Mix_GetError();
  return chunk;
}

float ChunkSeconds(const Mix_Chunk* chunk) {
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&freq, &format, &channels) || freq <= 0 || channels <= 0) return 0;
  const int bytes = SDL_AUDIO_BITSIZE(format) / 8;
  return bytes > 0 ? static_cast<float>(chunk->alen) / static_cast<float>(freq * channels * bytes) : 0.0f;
}

Mix_Music* StreamOver(const std::string& bytes, std::string& why) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    why = SDL_GetError();
    return nullptr;
  }
  Mix_Music* music = Mix_LoadMUS_RW(rw, 1);  // the stream reads the bytes while it plays
  if (!music) why = Mix_GetError();
  return music;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
  std::filesystem::path file = Resources::Find(path, {".ogg", ".wav"});
  if (file.empty()) {
    Log::Warning("AudioClip: no sound \"" + std::string(path) + "\"");
    return nullptr;
  }
  // Players of the same file share one decoded copy while any holds it.
  static std::map<std::string, std::weak_ptr<AudioClip>> shared;
  std::string key = file.string() + '\n' + std::string(path);
  if (auto it = shared.find(key); it != shared.end())
    if (auto clip = it->second.lock()) return clip;
  auto clip = LoadFile(file);
  if (!clip) return nullptr;
  clip->name_ = std::string(path);
  std::erase_if(shared, [](const auto& e) { return e.second.expired(); });
  shared[key] = clip;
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
  if (std::string why; !WavChunksFit(bytes, why)) {
    Log::Warning("AudioClip: cannot read " + file.string() + ": " + why);
    return nullptr;
  }
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = file.stem().string();
  std::string why;
  const bool compressed = bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
  if (compressed) {
    // Opened once to check it and to learn its length; played from the bytes.
    Mix_Music* music = StreamOver(bytes, why);
    if (!music) {
      Log::Warning("AudioClip: cannot read " + file.string() + ": " + why);
      return nullptr;
    }
    const double seconds = Mix_MusicDuration(music);
    Mix_FreeMusic(music);
    clip->length_ = std::isfinite(seconds) && seconds > 0 ? static_cast<float>(seconds) : 0.0f;
    clip->encoded_ = std::move(bytes);
    return clip;
  }
  Mix_Chunk* chunk = DecodeWhole(bytes, why);
  if (!chunk) {
    Log::Warning("AudioClip: cannot read " + file.string() + ": " + why);
    return nullptr;
  }
  clip->chunk_ = chunk;
  clip->length_ = ChunkSeconds(chunk);
  return clip;
}

size_t AudioClip::DecodedBytes() const { return chunk_ ? static_cast<Mix_Chunk*>(chunk_)->alen : 0; }

void* AudioClip::Native() const {
  if (chunk_ || decodeFailed_ || encoded_.empty()) return chunk_;
  // Wanted beside the music stream: decoded whole, kept while the clip lives.
  std::string why;
  chunk_ = DecodeWhole(encoded_, why);
  if (!chunk_) {
    decodeFailed_ = true;
    Log::Warning("AudioClip: cannot decode " + name_ + ": " + why);
  }
  return chunk_;
}

void* AudioClip::OpenStream() const {
  if (encoded_.empty()) return nullptr;
  std::string why;
  Mix_Music* music = StreamOver(encoded_, why);
  if (!music) Log::Warning("AudioClip: cannot stream " + name_ + ": " + why);
  return music;
}

AudioClip::~AudioClip() {
  // The mixer halts any channel still playing it.
  if (chunk_) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk_));
}

}  // namespace core
