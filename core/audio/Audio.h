#pragma once
// The sound device, opened on first use. When the real device cannot open,
// sound goes to SDL's silent driver so clips still load and time out; if even
// that fails the game goes on without sound (every audio call does nothing).
namespace core {

class Audio {
 public:
  // True when sound (audible or silent) is available. Safe to call often.
  static bool Open();
  static bool IsOpen();
  // Stops every sound and closes the device (the next use opens it again).
  static void Close();
  // The program is ending: every sound stops now and the device is left
  // for the system to close with the process (closing it here
  // waits for its buffer to drain, some 50 ms of every exit). Nothing opens
  // it again.
  static void LeaveForExit();
};

}  // namespace core
