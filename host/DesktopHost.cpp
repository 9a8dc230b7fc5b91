/*
 * Plays the phone host's part inside the game window. Call and CallStatic turn commands into
 * changes of one State, the overlay draws that state and feeds time to Tick, and the player's
 * choices come back through CloseVideo, CloseScreen, Confirm and Back. Outcomes the player decides
 * go to the game through Decide, which also writes them into a running recording, while fixed
 * answers such as channel and privacy texts are delivered directly. The end of the file picks
 * which host to install and connects it to scripts; the host must be installed before the scripts
 * are connected.
 */
#include "host/DesktopHost.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/Engine.h"
#include "core/assets/Resources.h"
#include "core/platform/Device.h"
#include "core/platform/Input.h"
#include "core/scene/SceneObject.h"
#include "core/script/Hooks.h"
#include "core/script/Recorder.h"
#include "core/util/Json.h"
#include "core/util/Log.h"
#include "host/AdMediation.h"
#include "host/ClientIdeMessage.h"
#include "host/DesktopOverlay.h"
#include "host/LineHost.h"
#include "host/PageHost.h"
#include "host/Setup.h"
#include "host/TextFile.h"

namespace host {
namespace {

constexpr std::string_view kUtilsClass = "com.velm.consolivelmutils.Utills";

// substr cuts at the end of s, so a text shorter than the prefix compares unequal and does not
// throw.
bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

const core::Json& HostTexts() {
  // Read once per run; a missing file leaves the keys showing.
  static const core::Json texts = [] {
    core::Json j;
    if (auto text = core::Resources::LoadText("host/desktop", {".json"})) core::ParseJson(*text, j);
    // A file whose top value is not an object, such as a list, counts as an empty one.
    return j.is_object() ? j : core::Json::object();
  }();
  return texts;
}

// An answer the player's choice caused (a video watched or closed, an event
// started). A scripted replay's host leaves these to the script, so a
// recording writes them down as they arrive.
void Decide(std::string_view message, std::string_view text) {
  if (!core::ScriptRecorder::Recording() || !core::Engine::Exists()) {
    DeliverHostMessage(message, text);
    return;
  }
  // The texts are copied because the views may be gone when the posted step runs. Recording and
  // delivery share that step, so the line stands in the recording at the point where the game
  // received the message.
  core::Engine::Get().Post([msg = std::string(message), txt = std::string(text)] {
    core::ScriptRecorder::HostMessage(msg, txt);
    DeliverHostMessageNow({}, msg, txt);
  });
}

}  // namespace

DesktopHost::DesktopHost(DesktopHostOptions options) : options_(std::move(options)) {
  // The host's screens sit above the game: the back key closes them first and
  // never reaches the game behind, as on a phone.
  core::Input::SetBackKeyTaker([] {
    // The host is looked up at each call and not captured: the destructor does not take these
    // hooks back, so a stored pointer could outlive the object.
    DesktopHost* h = FindHost<DesktopHost>();
    return h && h->Back();
  });
  // In a recording, what the player does on a screen only a player gets (a
  // video, a question, a placement's interstitial) is the host's: a
  // scripted replay's host shows none of them and gets their outcomes as
  // host lines. Screens both show (the privacy text, the mediation's
  // interstitial) are played like the game's own.
  core::ScriptRecorder::IgnoreInput(
      [](const core::SceneObject* hit) {
        DesktopHost* h = FindHost<DesktopHost>();
        if (!h || !h->PlayerOnlyScreen()) return false;
        if (!hit) return true;  // the back key
        // The hit may be a child of the overlay, such as a button, so the parents are searched
        // too. Input on the game's own objects is still recorded.
        for (const core::SceneObject* o = hit; o; o = o->Parent())
          if (o->GetComponent<DesktopOverlay>()) return true;
        return false;
      });
}
DesktopHost::~DesktopHost() {
  // At shutdown the engine may already be gone, and the overlay object can then no longer be
  // destroyed through the scene.
  if (auto* o = overlay_.Get(); o && core::Engine::Exists()) core::SceneObject::Destroy(o);
}

std::string DesktopHost::Say(std::string_view key) const {
  return SayFrom(HostTexts(), key, core::Device::SystemLanguage() == "zh");
}

std::string DesktopHost::SayFrom(const core::Json& texts, std::string_view key, bool chinese) {
  const core::Json* entry = core::JsonFind(texts, key);
  if (!entry) return std::string(key);
  std::string s = core::JsonString(*entry, chinese ? "zh" : "en");
  // An empty text counts as missing: for Chinese, an entry holding only "en":"Quit?" gives
  // "Quit?", and one with neither language gives the key.
  return s.empty() ? core::JsonString(*entry, "en", key) : s;
}

void DesktopHost::EnsureOverlay() {
  // Tried at each command and not in the constructor, since the host can be installed before an
  // engine exists.
  if (overlay_ || !core::Engine::Exists()) return;
  overlay_.Reset(DesktopOverlay::Create());
}

void DesktopHost::Call(std::string_view command, std::string_view text) {
  EnsureOverlay();
  const bool player = !options_.scripted;  // decisions a player would make
  if (command == "ADShowVideo" || command == "TestADShowVideo") {
    if (player) StartVideo(text);
    else core::Log::Info("host: video \"" + std::string(text) + "\" waits for the script's answer");
  } else if (command == "ADInterstitial" || command == "TestADInterstitial") {
    if (player) OpenScreen(Screen::Interstitial, Say("interstitial"), true);
  } else if (command == "ADShowNative" || command == "TestADShowNative" || command == "ADShowNativeNt") {
    if (player) {
      state_.native = Say("native") + " " + std::string(text);
      state_.nativeLeft = options_.nativeSeconds;
      Changed();
    }
  } else if (command == "ADHideNative") {
    state_.native.clear();
    Changed();
  } else if (command == "ADShowAlert" || command == "ADShowTost") {
    ShowToast(std::string(text));
  } else if (command == "ADShowMoreExciting") {
    ShowToast(Say("moreGames"));
  } else if (command == "onShowSideCardView") {
    ShowToast(Say("sideCard"));
  } else if (command == "YinSiZhengCe") {
    OpenScreen(Screen::Privacy, PrivacyText(), false);
  } else if (command == "YinSiZhengCeVal") {
    // Not sent through Decide: no player chose this text, and a replay's host gives the same kind
    // of answer itself, so it stays out of recordings.
    DeliverHostMessage("callYSVal", PrivacyText());
  } else if (command == "ADShowQuit") {
    if (player) OpenScreen(Screen::ConfirmQuit, Say("quitQuestion"), true);
  } else if (command == "onLogout") {
    if (player) OpenScreen(Screen::ConfirmLogout, Say("logoutQuestion"), true);
  } else if (command == "onChannelInfo") {
    AnswerChannel();
  } else if (command == "onReqOperate") {
    if (player && options_.luckyBagOperations) {
      // Alternate the two events so both get played.
      Decide("callAcceptOperate", operations_++ % 2 == 0 ? "Random props" : "Lucky bag rain");
    }
  } else if (command == "onReady" || command == "showIconNavtive" || command == "onAbPath" ||
             command == "onEnterGame" || StartsWith(command, "report") ||
             command == "startDownload" || StartsWith(command, "icon_")) {
    // Known commands with nothing to show here; listing them keeps the warning below for unknown
    // names. onAbPath gets no answer from this host.
    core::Log::Debug("host: " + std::string(command) + " " + std::string(text));
  } else {
    core::Log::Warning("host: no method " + std::string(command));
  }
}

bool DesktopHost::CallStatic(std::string_view className, std::string_view method,
                             const std::vector<std::string>& args) {
  if (className != kUtilsClass) {
    core::Log::Warning("host: no class " + std::string(className));
    return false;
  }
  EnsureOverlay();
  // The argument count is part of the match, so a known method with the wrong number of arguments
  // ends in the warning below. True means the method exists, even if a scripted run shows no
  // question.
  if (method == "showExitDialog" && args.empty()) {
    if (!options_.scripted) OpenScreen(Screen::ConfirmQuit, Say("quitQuestion"), true);
    return true;
  }
  if (method == "showToast" && args.size() == 1) {
    ShowToast(args[0]);
    return true;
  }
  core::Log::Warning("host: " + std::string(className) + " has no method " + std::string(method));
  return false;
}

void DesktopHost::OpenScreen(Screen s, std::string body, bool playerOnly) {
  if (state_.screen == Screen::Video) {
    // A video on screen is never hidden by anything but another video.
    core::Log::Info("host: a video is playing, request dropped");
    return;
  }
  // The same screen asked again (the exit question twice) is not stacked.
  if (state_.screen != Screen::None && state_.screen != s)
    covered_.push_back({state_.screen, std::move(state_.body), playerOnly_});
  state_.screen = s;
  state_.body = std::move(body);
  playerOnly_ = playerOnly;
  Changed();
}

void DesktopHost::CloseTop() {
  if (covered_.empty()) {
    state_.screen = Screen::None;
    state_.body.clear();
    playerOnly_ = false;
  } else {
    state_.screen = covered_.back().screen;
    state_.body = std::move(covered_.back().body);
    // The flag returns with its screen, so the recorder's input filter always judges the screen
    // now on top.
    playerOnly_ = covered_.back().playerOnly;
    covered_.pop_back();
  }
  Changed();
}

void DesktopHost::StartVideo(std::string_view tag) {
  // A new request restarts the countdown; the game only hears the new one.
  if (state_.screen != Screen::None && state_.screen != Screen::Video)
    covered_.push_back({state_.screen, std::move(state_.body), playerOnly_});
  state_.screen = Screen::Video;
  playerOnly_ = true;
  state_.videoTag = std::string(tag);
  state_.videoLeft = options_.videoSeconds;
  state_.body = Say("video");
  Changed();
}

void DesktopHost::CloseVideo() {
  if (state_.screen != Screen::Video) return;
  // The screen closes before the answer goes out; otherwise a new video started by the game's
  // callback would be the one closed.
  CloseTop();
  Decide("callFail", "closed");
}

void DesktopHost::CloseScreen() {
  // A close that arrives when another screen is on top is ignored, so it cannot dismiss a question
  // or a video unanswered.
  if (state_.screen != Screen::Interstitial && state_.screen != Screen::Privacy) return;
  CloseTop();
}

bool DesktopHost::Back() {
  switch (state_.screen) {
    case Screen::None: return false;
    case Screen::Video: CloseVideo(); break;
    case Screen::Interstitial:
    case Screen::Privacy: CloseScreen(); break;
    case Screen::ConfirmQuit:
    case Screen::ConfirmLogout: Confirm(false); break;
  }
  return true;
}

void DesktopHost::Confirm(bool yes) {
  // Copied first, because CloseTop overwrites state_.screen with the screen below.
  Screen s = state_.screen;
  if (s != Screen::ConfirmQuit && s != Screen::ConfirmLogout) return;
  CloseTop();
  if (!yes) return;
  core::Log::Info(s == Screen::ConfirmQuit ? "host: exit confirmed" : "host: logout confirmed");
  if (options_.quit) options_.quit();
  else core::Log::Warning("host: nothing to end the program with");
}

// Not marked as player-only: this one also appears in scripted runs, so the input on it belongs in
// a recording.
void DesktopHost::ShowInterstitial(std::string label) { OpenScreen(Screen::Interstitial, std::move(label), false); }

void DesktopHost::ShowToast(std::string text) {
  if (text.empty()) return;
  // The timer starts only for the first toast in the queue. With 2.5 seconds each, two toasts sent
  // together show until about 2.5 and 5 seconds; the second does not prolong the first.
  if (state_.toasts.empty()) state_.toastLeft = options_.toastSeconds;
  state_.toasts.push_back(std::move(text));
  Changed();
}

void DesktopHost::Tick(double dt) {
  if (dt <= 0) return;
  if (state_.screen == Screen::Video) {
    // Adding 0.999 and cutting rounds up to the second shown: 4.5 and 4.2 both give 5, 3.9 gives
    // 4. The revision thus moves once per second shown and not on each frame.
    int before = static_cast<int>(state_.videoLeft + 0.999);
    state_.videoLeft -= dt;
    if (state_.videoLeft <= 0) {
      state_.videoLeft = 0;
      CloseTop();
      // CloseTop leaves videoTag in place, so it can still be sent. "ok" replaces an empty tag
      // because callMsg ignores empty text and the game would wait on.
      Decide("callMsg", state_.videoTag.empty() ? "ok" : state_.videoTag);
    } else if (static_cast<int>(state_.videoLeft + 0.999) != before) {
      Changed();  // the seconds shown went down
    }
  }
  if (!state_.toasts.empty()) {
    state_.toastLeft -= dt;
    if (state_.toastLeft <= 0) {
      state_.toasts.pop_front();
      // The next toast gets its full time; whatever this step ran over is not taken from it.
      state_.toastLeft = state_.toasts.empty() ? 0 : options_.toastSeconds;
      Changed();
    }
  }
  if (!state_.native.empty()) {
    state_.nativeLeft -= dt;
    if (state_.nativeLeft <= 0) {
      state_.native.clear();
      Changed();
    }
  }
}

void DesktopHost::AnswerChannel() {
  std::filesystem::path file = options_.channelFile;
  // The asset is used only when no file was named; a named file that cannot be read does not fall
  // back to it. The file is read again for each request, so an edit shows at the next one.
  if (file.empty()) file = core::Resources::Find("host/channel", {".json"});
  std::string text;
  if (file.empty() || !ReadSmallTextFile(file, text)) {
    // The receiver then answers with what it has.
    core::Log::Warning("host: no channel configuration file, answering with none");
    text.clear();
  }
  DeliverHostMessage("callChannel", text);
}

std::string DesktopHost::PrivacyText() const {
  // A missing Chinese file leads to the "privacyMissing" notice, not to the English text.
  if (auto text = core::Resources::LoadText(core::Device::SystemLanguage() == "zh" ? "host/privacy_zh" : "host/privacy",
                                            {".txt"}))
    return *text;
  return Say("privacyMissing");
}

bool SetUpProgramHost(const ProgramHostOptions& options, std::string* error) {
  std::unique_ptr<HostApp> app;
  // A host socket wins over a page host, and the desktop host is the last choice. A failed
  // connection returns before anything is installed.
  if (!options.hostSocket.empty()) {
    std::string why;
    auto lines = LineHost::Connect(options.hostSocket, why);
    if (!lines) {
      if (error) *error = why;
      return false;
    }
    lines->quit = options.quit;
    // The pump is added once, however often this setup runs on the same engine.
    if (core::Engine::Exists() && !core::Engine::Get().GetSystem<LineHostPump>())
      core::Engine::Get().AddSystem<LineHostPump>();
    app = std::move(lines);
  } else if (auto page = PageHostFromPage(options.quit)) {
    app = std::move(page);  // the web page around the game has a host of its own
  } else {
    DesktopHostOptions d;
    d.channelFile = options.channelFile;
    d.scripted = options.scripted;
    d.luckyBagOperations = options.luckyBagOperations;
    d.quit = options.quit;
    app = std::make_unique<DesktopHost>(std::move(d));
  }
  bool ok = true;
  if (options.scripted || !options.hostLog.empty()) {
    // The recorder wraps whichever host was chosen, and does so before InstallHost, so commands
    // sent through the installed host pass it from the first one on.
    auto recorder = std::make_unique<RecordingHost>(std::move(app));
    if (!options.hostLog.empty() && !recorder->OpenLog(options.hostLog)) {
      ok = false;
      if (error) *error = "--host-log: cannot write " + options.hostLog.string();
    }
    app = std::move(recorder);
  }
  InstallHost(std::move(app));
  auto ads = std::make_unique<StandInMediation>();
  if (auto file = core::Resources::Find("host/mediation", {".json"}); !file.empty()) ads->LoadConfig(file);
  AdMediation::Install(std::move(ads));
  return ok;
}

void ConnectScripts() {
  // A script's host messages are the host's decisions too: a recording of a
  // scripted run keeps them.
  core::HostHooks::SetMessageHandler([](std::string name, std::string text) { Decide(name, text); });
  core::HostHooks::SetWaitingRequests([] {
    std::vector<std::string> waiting;
    if (ClientIdeMessage* r = ClientIdeMessage::Instance.Get()) {
      if (r->Action) waiting.emplace_back("a video (ADShowVideo or TestADShowVideo)");
      // One entry per queued request, since each needs a callChannel message of its own; the other
      // kinds have a single slot and give at most one entry.
      for (size_t i = 0; i < r->ActionCh.size(); ++i) waiting.emplace_back("onChannelInfo");
      if (r->ActionString) waiting.emplace_back("YinSiZhengCeVal");
      if (r->ActionAb) waiting.emplace_back("onAbPath");
    }
    return waiting;
  });
  core::HostHooks::SetCommandLog([] {
    std::vector<core::HostCommandRecord> out;
    // The list is empty unless a recorder is installed, which SetUpProgramHost does for a scripted
    // run or a host log.
    if (auto* r = FindHost<RecordingHost>())
      for (auto& c : r->Commands()) out.push_back({c.command, c.text});
    return out;
  });
}

bool Start(const ProgramHostOptions& options, std::string& error) {
  std::error_code ec;
  // Checked before any host is installed, so a mistyped path ends the start with a clear error and
  // not with a warning at the first channel request. The error code overload keeps the test from
  // throwing.
  if (!options.channelFile.empty() && !std::filesystem::is_regular_file(options.channelFile, ec)) {
    error = "--channel: no file " + options.channelFile.string();
    return false;
  }
  if (!SetUpProgramHost(options, &error)) return false;
  ConnectScripts();
  return true;
}

}  // namespace host
