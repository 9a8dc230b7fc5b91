#pragma once
// Channel bookkeeping between the players and the mixer. Every play gets a
// ticket; a channel answers only to the ticket of its latest play, so a
// player never stops or re-levels a channel another player took over.
#include <cstdint>

namespace core::mixer {

// Starts `chunk` on a free channel at `volume` (0..1); -1 when it cannot.
int Play(void* chunk, bool loop, float volume, uint64_t& ticket);
bool Playing(int channel, uint64_t ticket);
void SetVolume(int channel, uint64_t ticket, float volume);
void Stop(int channel, uint64_t ticket);

}  // namespace core::mixer
