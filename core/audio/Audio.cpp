#include "core/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/audio/AudioClip.h"
#include "core/audio/Mixer.h"
#include "core/util/Log.h"

namespace core {
namespace {

enum class AudioDevice { Closed, Open, Failed, Left };

struct MusicStream {
  Mix_Music* music = nullptr;
  std::shared_ptr<AudioClip> clip;  // its bytes are read while it plays
  uint64_t ticket = 0;

  void End() {
    if (music) {
      Mix_HaltMusic();
      Mix_FreeMusic(music);
    }
    music = nullptr;
    clip.reset();
    ticket = 0;
  }
};

void CloseAudioDevice(MusicStream& stream) {
  Mix_HaltChannel(-1);
  stream.End();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

struct AudioState {
  AudioDevice device = AudioDevice::Closed;
  std::vector<uint64_t> tickets;  // per channel: the latest play on it
  uint64_t nextTicket = 1;
  MusicStream stream;
  // The device closes with the engine that opened it.
  ~AudioState() {
    if (device == AudioDevice::Open) CloseAudioDevice(stream);
  }
};

AudioState& AudioS() { return Engine::Get().Owned<AudioState>(); }

constexpr int kChannels = 32;
constexpr int kMixRate = 22050;
constexpr int kMaxChannels = 256;

bool OpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  // The mixer works in the format of the game's sounds (mono, 22050 Hz):
  // each decoded clip is held in the mixer's format, a quarter of what
  // stereo at 44100 Hz takes, and SDL converts the mix for the device.
  // 512 frames keep the latency of 1024 at 44100 Hz.
  if (Mix_OpenAudioDevice(kMixRate, MIX_DEFAULT_FORMAT, 1, 512, nullptr, 0) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kChannels);
  AudioS().tickets.assign(kChannels, 0);
  return true;
}

int Volume128(float v) {
  if (!std::isfinite(v)) v = 0;
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool Owns(int channel, uint64_t ticket) {
  AudioState& s = AudioS();
  if (s.device != AudioDevice::Open || ticket == 0) return false;
  if (channel == mixer::kStream) return s.stream.ticket == ticket;
  return channel >= 0 && static_cast<size_t>(channel) < s.tickets.size() &&
         s.tickets[static_cast<size_t>(channel)] == ticket;
}

// The stream's sound came to its end: it is free for the next track.
void EndStreamIfDone(AudioState& s) {
  if (s.stream.music && Mix_PlayingMusic() == 0) s.stream.End();
}

}  // namespace

bool Audio::Open() {
  AudioState& s = AudioS();
  if (s.device == AudioDevice::Open) return true;
  if (s.device == AudioDevice::Failed || s.device == AudioDevice::Left) return false;
  Mix_Init(MIX_INIT_OGG);
  if (OpenDevice()) {
    s.device = AudioDevice::Open;
    return true;
  }
  std::string why = SDL_GetError();
  // No sound card (or no sound server): play into SDL's silent driver, so
  // clips still load and players still run their course.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  if (OpenDevice()) {
    Log::Warning("Audio: no sound device (" + why + "); playing silently");
    s.device = AudioDevice::Open;
    return true;
  }
  Log::Warning("Audio: cannot open sound (" + why + "); the game goes on without sound");
  s.device = AudioDevice::Failed;
  return false;
}

void Audio::LeaveForExit() {
  AudioState& s = AudioS();
  if (s.device != AudioDevice::Open) return;
  // Halted, every channel and the stream are free: the mixer's thread mixes
  // silence until the process ends, and clips freed meanwhile are freed
  // under its lock.
  Mix_HaltChannel(-1);
  s.stream.End();
  s.tickets.clear();
  s.device = AudioDevice::Left;
}

bool Audio::IsOpen() { return AudioS().device == AudioDevice::Open; }

void Audio::Close() {
  AudioState& s = AudioS();
  if (s.device != AudioDevice::Open) return;
  CloseAudioDevice(s.stream);
  s.tickets.clear();
  s.device = AudioDevice::Closed;
}

namespace mixer {

int Play(void* chunk, bool loop, float volume, uint64_t& ticket) {
  ticket = 0;
  AudioState& s = AudioS();
  if (!chunk || s.device != AudioDevice::Open) return -1;
  auto* c = static_cast<Mix_Chunk*>(chunk);
  int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
  if (channel < 0 && static_cast<int>(s.tickets.size()) < kMaxChannels) {
    // Every channel busy: make room for more voices.
    int more = std::min(kMaxChannels, static_cast<int>(s.tickets.size()) * 2);
    Mix_AllocateChannels(more);
    s.tickets.resize(static_cast<size_t>(more), 0);
    channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
  }
  if (channel < 0) {
    Log::Debug(std::string("Audio: no free channel: ") + Mix_GetError());
    return -1;
  }
  if (static_cast<size_t>(channel) >= s.tickets.size()) s.tickets.resize(static_cast<size_t>(channel) + 1, 0);
  Mix_Volume(channel, Volume128(volume));
  ticket = s.nextTicket++;
  s.tickets[static_cast<size_t>(channel)] = ticket;
  return channel;
}

int PlayStream(const std::shared_ptr<AudioClip>& clip, bool loop, float volume, uint64_t& ticket) {
  ticket = 0;
  AudioState& s = AudioS();
  if (!clip || !clip->Streamed() || s.device != AudioDevice::Open) return -1;
  EndStreamIfDone(s);
  if (s.stream.music) return -1;  // another track has it
  auto* music = static_cast<Mix_Music*>(clip->OpenStream());
  if (!music) return -1;
  // Set before it starts, so the first samples come at the right level.
  Mix_VolumeMusic(Volume128(volume));
  if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
    Log::Debug(std::string("Audio: the music stream does not start: ") + Mix_GetError());
    Mix_FreeMusic(music);
    return -1;
  }
  s.stream.music = music;
  s.stream.clip = clip;
  s.stream.ticket = ticket = s.nextTicket++;
  return kStream;
}

bool Playing(int channel, uint64_t ticket) {
  if (!Owns(channel, ticket)) return false;
  if (channel != kStream) return Mix_Playing(channel) != 0;
  EndStreamIfDone(AudioS());
  return AudioS().stream.ticket == ticket;
}

void SetVolume(int channel, uint64_t ticket, float volume) {
  if (!Owns(channel, ticket)) return;
  if (channel == kStream) Mix_VolumeMusic(Volume128(volume));
  else Mix_Volume(channel, Volume128(volume));
}

void Stop(int channel, uint64_t ticket) {
  if (!Owns(channel, ticket)) return;
  if (channel == kStream) {
    AudioS().stream.End();
    return;
  }
  Mix_HaltChannel(channel);
  AudioS().tickets[static_cast<size_t>(channel)] = 0;
}

}  // namespace mixer
}  // namespace core
