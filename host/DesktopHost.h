#pragma once
// The host on a desktop: it does inside the game window what the phone's
// host application does. A rewarded video is a short countdown the player
// watches or closes; notices are toasts; exit and logout ask first. While a
// script plays, it answers only what no player decides (channel and privacy
// texts) and leaves videos, interstitials, exit and logout to the script.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/scene/Ref.h"
#include "core/util/Json.h"
#include "host/HostApp.h"

namespace core {
class SceneObject;
}

namespace host {

struct DesktopHostOptions {
  std::filesystem::path channelFile;  // empty: host/channel.json of the assets
  bool scripted = false;
  bool luckyBagOperations = false;  // answer "onReqOperate" with lucky-bag events
  double videoSeconds = 5;
  double toastSeconds = 2.5;
  double nativeSeconds = 2;
  std::function<void()> quit;  // ends the program
};

class DesktopHost : public HostApp {
 public:
  enum class Screen { None, Video, Interstitial, Privacy, ConfirmQuit, ConfirmLogout };
  // What is on screen; the overlay draws it.
  struct State {
    Screen screen = Screen::None;
    std::string videoTag;
    double videoLeft = 0;  // real seconds
    std::string body;      // interstitial label, privacy text or question
    std::deque<std::string> toasts;  // front is on screen
    double toastLeft = 0;
    std::string native;  // native advertisement stand-in label, "" when none
    double nativeLeft = 0;
  };

  explicit DesktopHost(DesktopHostOptions options = {});
  ~DesktopHost() override;

  void Call(std::string_view command, std::string_view text) override;
  bool CallStatic(std::string_view className, std::string_view method,
                  const std::vector<std::string>& args) override;

  const State& GetState() const { return state_; }
  const DesktopHostOptions& Options() const { return options_; }
  // Changes whenever the picture on screen changes.
  uint64_t Revision() const { return revision_; }

  // The player's side. A screen opened over another (an advertisement over
  // the exit question) covers it; closing the top one shows the one below.
  void CloseVideo();  // before the end: the video counts as not watched
  void CloseScreen();  // interstitial or privacy text
  void Confirm(bool yes);  // exit or logout question
  // The back key while a host screen is up closes it (a question answers no,
  // a video counts as closed early). False when no screen is up.
  bool Back();
  // Shown by the host itself or by the mediation stand-in.
  void ShowInterstitial(std::string label);
  void ShowToast(std::string text);

  // Runs the countdowns; the overlay calls it every frame with real time.
  void Tick(double realSeconds);

  // The screen on top is one only a player gets (a video, a question, a
  // placement's interstitial); a scripted host would not show it.
  bool PlayerOnlyScreen() const { return state_.screen != Screen::None && playerOnly_; }

  // Host texts in the host's language, from host/desktop.json.
  std::string Say(std::string_view key) const;
  // The text of `key` in `texts` (host/desktop.json as read): the language's,
  // else the English one, else the key itself.
  static std::string SayFrom(const core::Json& texts, std::string_view key, bool chinese);
  // The privacy text in the host's language (assets host/privacy[_zh].txt).
  std::string PrivacyText() const;

 private:
  void OpenScreen(Screen s, std::string body, bool playerOnly);
  void CloseTop();
  void StartVideo(std::string_view tag);
  void AnswerChannel();
  void EnsureOverlay();
  void Changed() { ++revision_; }

  DesktopHostOptions options_;
  State state_;
  struct Covered {
    Screen screen;
    std::string body;
    bool playerOnly;
  };
  std::vector<Covered> covered_;  // screens under the top one, oldest first
  bool playerOnly_ = false;       // of the top screen
  uint64_t revision_ = 1;
  int operations_ = 0;
  core::Ref<core::SceneObject> overlay_;
};

// What the program's options ask of the host side.
struct ProgramHostOptions {
  std::filesystem::path channelFile;  // --channel
  std::filesystem::path hostLog;      // --host-log
  std::filesystem::path hostSocket;   // --host-socket: a host over lines instead of the desktop one
  bool scripted = false;              // --script
  bool luckyBagOperations = false;
  std::function<void()> quit;
};

// Installs the desktop host, or the host over lines (behind a recorder when
// commands are logged or a script plays, so the script can check them), and
// the mediation stand-in. False with `error` when the host log cannot be
// written (the host is installed anyway) or the line host cannot connect.
bool SetUpProgramHost(const ProgramHostOptions& options, std::string* error = nullptr);

}  // namespace host
