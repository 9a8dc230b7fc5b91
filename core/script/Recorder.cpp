#include "core/script/Recorder.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "core/Engine.h"
#include "core/data/Registry.h"
#include "core/platform/Device.h"
#include "core/platform/Input.h"
#include "core/scene/Component.h"
#include "core/scene/SceneObject.h"
#include "core/script/Script.h"
#include "core/store/DataFolder.h"
#include "core/time/Time.h"
#include "core/ui/EventSystem.h"
#include "core/ui/Raycast.h"
#include "core/util/Log.h"

namespace core {
namespace {

namespace fs = std::filesystem;

// Movement below this (pixels) is a tap, as for the event system's drags.
constexpr float kTapSlop = 10;
// Held longer than this (seconds) is written as press, wait, release.
constexpr double kLongPress = 0.5;
// A drag path is kept to within this many pixels of what the finger did.
constexpr float kPathTolerance = 1.0f;
// A drag that starts this close to a named object's point starts on it.
constexpr float kOnTarget = 1.5f;

struct Sample {
  double time;
  Vector2 at;
};

struct RecorderState {
  std::ofstream out;
  fs::path file;
  bool active = false;
  double cursor = 0;  // when a replay can run its next command
  bool pressed = false;
  std::string target;  // what the press hit, named; empty: none
  std::vector<Sample> path;
  float farthest = 0;
  // Lines that arrived during a press, written after it.
  std::vector<std::pair<double, std::string>> held;
  bool warnedFingers = false;
  std::function<bool(const SceneObject*)> ignore;
  Vector2 first, screen;  // the size the replay plays at, the size now
  bool ignoring = false;  // the press under way is the layer's
};

RecorderState& RecorderS() { return Engine::Get().Owned<RecorderState>(); }

// The start of the frame that acts on what arrives now.
double FrameStart() { return Time::RealTime() - Time::UnscaledDeltaTime(); }

std::string Word(std::string_view s) {
  bool plain = !s.empty();
  for (char c : s)
    if (c == ' ' || c == '\t' || c == '#' || c == '"' || c == '\\') plain = false;
  if (plain) return std::string(s);
  std::string q = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') q += '\\';
    q += c;
  }
  return q + "\"";
}

std::string Number(double v, const char* format) {
  char text[64];
  std::snprintf(text, sizeof text, format, v);
  std::string s = text;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

// Seconds cut down to whole milliseconds: a headless replay then waits
// exactly the recorded number of frames (cutting loses less than a frame;
// rounding up could cost one).
std::string Seconds(double s) { return Number(std::floor(s * 1000 + 1e-6) / 1000, "%.3f"); }
std::string Point(Vector2 p) { return Number(p.x, "%.1f") + "," + Number(p.y, "%.1f"); }

void Line(const std::string& text) {
  RecorderState& s = RecorderS();
  s.out << text << '\n';
  s.out.flush();  // a crash keeps what was played
}

// Waits until `when`, the time a command must start at.
void SleepUntil(double when) {
  RecorderState& s = RecorderS();
  double gap = when - s.cursor;
  if (gap >= 0.001 - 1e-6) Line("waitreal " + Seconds(gap));
  if (when > s.cursor) s.cursor = when;
}

bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// A name a script can use for `obj`: Type.field where a live component's
// reference field points at it (as people write scripts: a field named like
// the object first, then any field, then an element of a list), else its
// path; only a name that finds this very object, whose point a press reaches.
std::string NameOf(SceneObject* obj) {
  if (!obj || obj->IsDestroyed()) return {};
  if (EventSystem::PressTargetAt(ScriptTargets::ScreenPoint(*obj)) != obj) return {};
  auto finds = [obj](const std::string& name) {
    std::string why;
    return ScriptTargets::Find(name, why) == obj;
  };
  std::string best[3];
  std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
    if (!best[0].empty() || o.IsDestroyed()) return;
    for (auto& c : o.Components()) {
      if (!c->IsAlive()) continue;
      const TypeInfo* info = Engine::Get().Types().Find(c->TypeName());
      if (!info) continue;
      for (const FieldInfo& f : info->fields) {
        if (!f.objects) continue;
        std::vector<SceneObject*> list;
        f.objects(*c, list);
        for (size_t i = 0; i < list.size(); ++i) {
          if (list[i] != obj) continue;
          std::string name = std::string(c->TypeName()) + "." + f.name;
          int rank = list.size() > 1 ? 2 : SameWord(f.name, obj->name) ? 0 : 1;
          if (rank == 2) name += "[" + std::to_string(i) + "]";
          if (best[rank].empty() && finds(name)) best[rank] = name;
        }
      }
    }
    for (size_t i = 0; i < o.ChildCount(); ++i)
      if (SceneObject* ch = o.Child(i)) walk(*ch);
  };
  SceneObject::ForEachRoot(walk);
  for (auto& b : best)
    if (!b.empty()) return b;
  std::string path = obj->Path();
  return finds(path) ? path : std::string{};
}

// Ramer-Douglas-Peucker: the samples that keep the path within tolerance.
void Simplify(const std::vector<Sample>& in, size_t a, size_t b, std::vector<bool>& keep) {
  if (b <= a + 1) return;
  Vector2 d = in[b].at - in[a].at;
  float len = std::sqrt(d.x * d.x + d.y * d.y);
  float worst = -1;
  size_t at = a;
  for (size_t i = a + 1; i < b; ++i) {
    Vector2 v = in[i].at - in[a].at;
    float dist = len > 0 ? std::fabs(d.x * v.y - d.y * v.x) / len : std::sqrt(v.x * v.x + v.y * v.y);
    if (dist > worst) {
      worst = dist;
      at = i;
    }
  }
  if (worst <= kPathTolerance) return;
  keep[at] = true;
  Simplify(in, a, at, keep);
  Simplify(in, at, b, keep);
}

void WriteHeld() {
  RecorderState& s = RecorderS();
  for (auto& [when, text] : s.held) {
    SleepUntil(when);
    Line(text);
    s.cursor = when + ScriptRecorder::kStep;  // host and back take one frame
  }
  s.held.clear();
}

void EndPress() {
  RecorderState& s = RecorderS();
  s.pressed = false;
  const Sample& down = s.path.front();
  const Sample& up = s.path.back();
  constexpr double step = ScriptRecorder::kStep;
  if (s.farthest < kTapSlop) {
    std::string at = s.target.empty() ? Point(down.at) : Word(s.target);
    SleepUntil(down.time);
    if (up.time - down.time < kLongPress) {
      Line("tap " + at);
      s.cursor = down.time + 2 * step;  // down, a frame, up, a frame
    } else {
      Line("press " + at);
      s.cursor = down.time + step;
      SleepUntil(up.time);
      Line("release");
      s.cursor = up.time + step;
    }
  } else {
    std::vector<bool> keep(s.path.size(), false);
    keep.front() = keep.back() = true;
    Simplify(s.path, 0, s.path.size() - 1, keep);
    std::string from = Point(down.at);
    if (!s.target.empty()) {
      std::string why;
      if (SceneObject* o = ScriptTargets::Find(s.target, why)) {
        Vector2 d = ScriptTargets::ScreenPoint(*o) - down.at;
        if (d.x * d.x + d.y * d.y <= kOnTarget * kOnTarget) from = Word(s.target);
      }
    }
    std::vector<Sample> corners;
    for (size_t i = 0; i < s.path.size(); ++i)
      if (keep[i]) corners.push_back(s.path[i]);
    SleepUntil(down.time);
    if (corners.size() == 2) {
      Line("drag " + from + " " + Point(up.at) + " " + Seconds(up.time - down.time));
    } else {
      Line("press " + from);
      double t = down.time + step;
      for (size_t i = 1; i < corners.size(); ++i) {
        double d = corners[i].time - t;
        Line("move " + Point(corners[i].at) + (d >= 0.001 - 1e-6 ? " " + Seconds(d) : ""));
        t = std::max(t, corners[i].time);
      }
      Line("release");
    }
    s.cursor = up.time + step;
  }
  s.path.clear();
  s.target.clear();
  WriteHeld();
}

void OnFrame(const std::vector<PointerEvent>& events, bool backKey) {
  RecorderState& s = RecorderS();
  if (!s.active) return;
  double now = FrameStart();
  // A window resized while recording: positions from here are of another
  // screen than the replay's (named targets still find their objects).
  Vector2 screen = Device::ScreenSize();
  if (screen != s.screen) {
    Line("# the screen is " + Number(screen.x, "%.0f") + "x" + Number(screen.y, "%.0f") +
         " from here; the replay keeps " + Number(s.first.x, "%.0f") + "x" + Number(s.first.y, "%.0f"));
    s.screen = screen;
  }
  for (const PointerEvent& e : events) {
    if (e.pointerId != 0) {
      // Scripts drive one pointer; a second finger cannot be written.
      if (!s.warnedFingers) Line("# a second finger was used here; scripts play one pointer");
      s.warnedFingers = true;
      continue;
    }
    if (e.phase == PointerPhase::Began) {
      if (s.pressed) EndPress();
      auto hits = Raycaster::RaycastAll(e.position);
      s.ignoring = s.ignore && !hits.empty() && s.ignore(hits.front().object);
      if (s.ignoring) continue;
      s.pressed = true;
      s.path = {{now, e.position}};
      s.farthest = 0;
      s.target = NameOf(EventSystem::PressTargetAt(e.position));
    } else if (s.ignoring) {
      if (e.phase == PointerPhase::Ended || e.phase == PointerPhase::Canceled) s.ignoring = false;
    } else if (s.pressed) {
      s.path.push_back({now, e.position});
      Vector2 d = e.position - s.path.front().at;
      s.farthest = std::max(s.farthest, std::sqrt(d.x * d.x + d.y * d.y));
      if (e.phase == PointerPhase::Ended || e.phase == PointerPhase::Canceled) EndPress();
    }
  }
  if (backKey && !(s.ignore && s.ignore(nullptr))) {
    if (s.pressed) {
      s.held.emplace_back(now, "back");
    } else {
      SleepUntil(now);
      Line("back");
      s.cursor = now + ScriptRecorder::kStep;
    }
  }
}

}  // namespace

bool ScriptRecorder::Start(const fs::path& file, const std::vector<std::string>& header, std::string& error) {
  RecorderState& s = RecorderS();
  s.out.close();
  s.out.clear();
  s.out.open(file, std::ios::out | std::ios::trunc);
  if (!s.out) {
    error = "--record: cannot write " + file.string();
    return false;
  }
  s.file = file;
  for (auto& h : header) Line("# " + h);
  s.active = true;
  s.cursor = Time::RealTime();
  s.first = s.screen = Device::ScreenSize();
  s.pressed = false;
  s.path.clear();
  s.held.clear();
  Input::SetFrameObserver(OnFrame);
  return true;
}

bool ScriptRecorder::Recording() { return RecorderS().active; }

void ScriptRecorder::IgnoreInput(std::function<bool(const SceneObject*)> ignore) { RecorderS().ignore = std::move(ignore); }

void ScriptRecorder::HostMessage(std::string_view name, std::string_view text) {
  RecorderState& s = RecorderS();
  if (!s.active) return;
  if (text.find_first_of("\r\n") != std::string_view::npos) {
    Line("# host " + std::string(name) + " was not written: its text has a line break");
    return;
  }
  std::string line = "host " + std::string(name) + (text.empty() ? "" : " " + Word(text));
  double now = FrameStart();
  if (s.pressed) {
    s.held.emplace_back(now, std::move(line));
    return;
  }
  SleepUntil(now);
  Line(line);
  s.cursor = now + kStep;
}

std::string ScriptRecorder::Finish(const std::function<bool(const fs::path&)>& save) {
  RecorderState& s = RecorderS();
  if (!s.active) return {};
  if (s.pressed) EndPress();  // the window closed under a held button
  WriteHeld();
  Input::SetFrameObserver(nullptr);
  // The replay reaches this point at the end of the last frame played.
  SleepUntil(Time::RealTime());
  std::string picture = s.file.stem().string() + "-end.png";
  Line("screenshot " + Word(picture));
  s.active = false;
  s.out.close();
  if (save && !save(DataFolder::Path() / picture)) {
    Log::Warning("--record: the last screen could not be saved");
    return {};
  }
  return picture;
}

}  // namespace core
