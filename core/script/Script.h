#pragma once
// Scripted play (docs/scripting.md): one command a line, run between frames.
// The runner never runs frames itself; the program calls Step() before every
// frame and runs a frame whenever it answers Running, so a script plays the
// same in a window (wall-clock frames) and headless (fixed-step frames).
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/math/Math.h"

namespace core {

class Engine;
class SceneObject;

struct ScriptLine {
  int number = 0;                  // 1-based line in the file
  std::vector<std::string> words;  // the command first; quotes removed
};

class Script {
 public:
  // Reads every line up front. A malformed line gives false and
  // "NAME:LINE: why" in `error`.
  static bool Parse(std::string_view text, std::string name, Script& out, std::string& error);
  static bool Load(const std::filesystem::path& file, Script& out, std::string& error);

  std::string name;  // for messages: the file as given
  std::vector<ScriptLine> lines;
};

// Targets: "/Canvas/Panel/playBtn" (an object path from a scene root),
// "MainPanel" (the object of the first live component of that type) or
// "MainPanel.playBtn" / "TurnPanel.items[3]" (what that reference field of
// the first live MainPanel / TurnPanel refers to).
class ScriptTargets {
 public:
  static bool ValidSyntax(std::string_view target);
  // Null with `why` when nothing matches.
  static SceneObject* Find(std::string_view target, std::string& why);
  // Centre of the object's layout rectangle on the screen.
  static Vector2 ScreenPoint(const SceneObject& obj);
  // The screen rectangle around the target's layout rectangle.
  static Rect ScreenRect(const SceneObject& obj);
  // The first live component of that type name: active and enabled ones
  // first, then any that is not destroyed.
  static class Component* FirstLive(std::string_view type);
};

struct ScriptEnvironment {
  // Saves a screenshot; empty: the command fails.
  std::function<bool(const std::filesystem::path&)> screenshot;
  // Waits at most that many real seconds for pictures the game is still
  // writing; true when none is left. Empty: nothing is ever pending.
  std::function<bool(double)> finishWrites;
  // Where `log` lines go; empty: standard output.
  std::function<void(std::string_view)> print;
};

class ScriptRunner {
 public:
  enum class Status { Running, Done, Failed };

  explicit ScriptRunner(Script script, ScriptEnvironment env = {});
  ScriptRunner(const ScriptRunner&) = delete;  // pending commands point into it
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  // Runs commands until one needs a frame (Running), the script ends or
  // quits (Done) or an expectation fails (Failed).
  Status Step();
  Status Current() const { return status_; }
  // "NAME:LINE: expected ..., found ..." once failed.
  const std::string& Message() const { return message_; }
  int ExitCode() const { return status_ == Status::Failed ? 1 : 0; }

  // Real seconds until the script needs its next frame: the rest of a
  // waitreal, infinity once it ended, else 0.
  double SecondsUntilDue() const;

  // An `outside` line waits for whoever drives the program from outside (a
  // browser driver's touches and keys): they come in real time, so the
  // frames meanwhile should keep real time too.
  bool WaitsForOutside() const { return status_ == Status::Running && outsideWait_; }
  // The driver has done what an `outside ACTION` line asked.
  static void OutsideDone(std::string_view action);

  // Headless: steps and runs fixed-step frames until the script ends or
  // `maxFrames` frames ran (-1: no limit).
  Status Run(Engine& engine, long maxFrames = -1);

  // Whether a line's words are a command the runner knows with arguments it
  // takes; if not, `why` says what is wrong.
  static bool Check(const std::vector<std::string>& words, std::string& why);

 private:
  // Every command and kind of expectation: name, check and run (Script.cpp).
  struct LineCheck;
  struct Verb;
  static std::span<const Verb> Table(bool expectations);
  static const Verb* Find(std::string_view name, bool expectation);
  static std::string ExpectationNames();

  void Execute(const ScriptLine& line);
  void Expect(const ScriptLine& line);
  // One each, named in the table.
  void Wait(const ScriptLine& line);
  void WaitReal(const ScriptLine& line);
  void WaitFor(const ScriptLine& line);
  void WaitNet(const ScriptLine& line);
  void WaitHost(const ScriptLine& line);
  void WaitUntil(const ScriptLine& line);
  void FingerTap(const ScriptLine& line);
  void Tap(const ScriptLine& line);  // and press
  void Hover(const ScriptLine& line);
  void Release(const ScriptLine& line);
  void Move(const ScriptLine& line);
  void Drag(const ScriptLine& line);
  void Back(const ScriptLine& line);
  void Host(const ScriptLine& line);
  void Locate(const ScriptLine& line);
  void Outside(const ScriptLine& line);
  void SetPref(const ScriptLine& line);
  void Clock(const ScriptLine& line);
  void Screenshot(const ScriptLine& line);
  void Log(const ScriptLine& line);
  void Quit(const ScriptLine& line);
  void ExpectScene(const ScriptLine& line);
  void ExpectPanel(const ScriptLine& line);  // and nopanel
  void ExpectText(const ScriptLine& line);
  void ExpectFits(const ScriptLine& line);
  void ExpectActive(const ScriptLine& line);  // and inactive
  void ExpectApart(const ScriptLine& line);
  void ExpectPref(const ScriptLine& line);
  void ExpectFile(const ScriptLine& line);
  void ExpectSame(const ScriptLine& line);  // and differ
  void ExpectHost(const ScriptLine& line);  // hostcmd and hostcount
  void ExpectOpened(const ScriptLine& line);
  void Fail(const ScriptLine& line, const std::string& what);
  bool Point(const ScriptLine& line, const std::string& word, Vector2& out);
  // The screen rectangle of a region word, in pixels.
  bool Region(const ScriptLine& line, const std::string& word, Rect& out);
  void Compare(const ScriptLine& line, bool same);

  Script script_;
  ScriptEnvironment env_;
  size_t next_ = 0;
  Status status_ = Status::Running;
  std::string message_;
  // A command that spans frames: called before each later frame; true when
  // it is finished.
  std::function<bool()> pending_;
  double realWaitEnd_ = -1;  // real time a pending waitreal ends; -1: another command
  bool outsideWait_ = false;  // the pending command is an `outside` line
  bool pressed_ = false;
  Vector2 pointerAt_;  // where the script last put the pointer
  size_t hostSeen_ = 0;  // host commands already looked at by `expect hostcmd`
  size_t urlsSeen_ = 0;  // opened addresses already looked at by `expect opened`
  // `waituntil` tries an expectation: a failure is kept here, not reported.
  bool probing_ = false;
  std::string probeFailure_;
};

}  // namespace core
