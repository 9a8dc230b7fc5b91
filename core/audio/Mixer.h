#pragma once
// Channel bookkeeping between the players and the mixer. Every play gets a
// ticket; a channel answers only to the ticket of its latest play, so a
// player never stops or re-levels a channel another player took over. The
// mixer's one music stream counts as the channel kStream.
#include <cstdint>
#include <memory>

namespace core {
class AudioClip;
}

namespace core::mixer {

constexpr int kStream = -2;

// Starts `chunk` on a free channel at `volume` (0..1); -1 when it cannot.
int Play(void* chunk, bool loop, float volume, uint64_t& ticket);
// Starts a streamed clip on the music stream; kStream, or -1 when the
// stream is taken by a sound still playing or the clip cannot start.
int PlayStream(const std::shared_ptr<AudioClip>& clip, bool loop, float volume, uint64_t& ticket);
bool Playing(int channel, uint64_t ticket);
void SetVolume(int channel, uint64_t ticket, float volume);
void Stop(int channel, uint64_t ticket);

}  // namespace core::mixer
