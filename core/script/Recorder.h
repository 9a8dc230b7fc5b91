#pragma once
// Recorded play: the player's pointer, back key and the host answers a
// player decided, written as a script while they happen, so a session seen
// in a window replays headless with --script FILE (docs/scripting.md).
//
// Each input is stamped with the start of the frame that acts on it, the
// same moment a script's command runs, and the waits between commands are
// written so that a headless replay puts every command in the frame it had.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class SceneObject;

class ScriptRecorder {
 public:
  // Begins writing `file` (replaced); `header` lines go first as comments.
  // Call it where a script would begin (after the first frame). False with
  // `error` when the file cannot be written.
  static bool Start(const std::filesystem::path& file, const std::vector<std::string>& header, std::string& error);
  static bool Recording();

  // A host message that the player caused (a video watched or closed, an
  // event the host started), recorded as `host NAME TEXT`. Call it when the
  // message is delivered.
  static void HostMessage(std::string_view name, std::string_view text);

  // Ends the recording: the time since the last input, then a `screenshot`
  // line; `save` takes that picture now, so the run and its replay each
  // leave one to compare. Returns the picture's file name (in the data
  // folder), empty when nothing was recording.
  static std::string Finish(const std::function<bool(const std::filesystem::path&)>& save);

  // Input a layer above the game takes for itself (the host's own screens)
  // is left out when this says so: with the topmost object under a press,
  // or null for the back key, asked before the layer acts. A replay's host
  // may not show that layer; what it decided comes as host lines.
  static void IgnoreInput(std::function<bool(const SceneObject* hit)> ignore);

  // Seconds per frame the written waits are counted in (the headless step).
  static constexpr double kStep = 1.0 / 60.0;
};

}  // namespace core
