#pragma once
// --record FILE: the program's side of recorded play. The file is opened
// before anything runs (a bad path stops the program), recording starts
// where a script would and ends with a picture of the last screen.
#include <filesystem>
#include <string>

#include "app/Options.h"

namespace core {
class SdlPlatform;
}

namespace app {

class Recording {
 public:
  // False with `error` when the file cannot be written.
  bool Prepare(const Options& options, std::string& error);
  // After the first frame, as a script would begin.
  void Start(core::SdlPlatform& screen);
  // The time since the last input and the last screen's picture.
  void Finish(core::SdlPlatform& screen);

 private:
  Options options_;
  bool wanted_ = false;
  bool freshData_ = true;
};

}  // namespace app
