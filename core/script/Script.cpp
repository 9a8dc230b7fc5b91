/*
 * Reads a text script into lines of words and plays it against the running engine, command after
 * command, across frames. Script::Parse splits each line and runs the check its command has in the
 * table, so a malformed line is reported before anything plays. ScriptRunner::Step then executes
 * lines until one leaves a condition in pending_, which later Steps poll; a command that leaves
 * none is followed by the next in the same frame. Targets are looked up in the scene when a
 * command runs, not when it is read. Fail ends the run with the script's name and line number,
 * except while waituntil is trying an expectation.
 */
#include "core/script/Script.h"

#include <algorithm>
#include <limits>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <span>
#include <sstream>
#include <thread>

#include "core/Engine.h"
#include "core/data/Registry.h"
#include "core/net/Http.h"
#include "core/platform/Device.h"
#include "core/platform/ImageFile.h"
#include "core/platform/Input.h"
#include "core/render/Texture2D.h"
#include "core/scene/Scene.h"
#include "core/scene/SceneObject.h"
#include "core/script/Hooks.h"
#include "core/store/DataFolder.h"
#include "core/store/Preferences.h"
#include "core/time/Time.h"
#include "core/ui/Canvas.h"
#include "core/ui/Text.h"
#include "core/util/FileRead.h"

namespace core {
namespace {

namespace fs = std::filesystem;

constexpr double kDefaultWaitFor = 10.0;  // seconds
constexpr double kDefaultDrag = 0.3;      // seconds
constexpr double kFrozenLimit = 10.0;     // real seconds a `wait` accepts a frozen game clock
constexpr int kQuietFrames = 10;          // frames without a transfer that end a `waitnet`
// Slack for comparing times: sixty steps of 1/60 s may add up to slightly less than 1, and without
// it a wait of one second would take a frame more.
constexpr double kEpsilon = 1e-6;
constexpr double kDefaultOutside = 30.0;  // wall-clock seconds an `outside` line waits

// What the outside driver has done and no `outside` line has taken yet.
std::vector<std::string>& OutsideDoneList() {
  // Built on first use and shared by whatever runners exist, since OutsideDone has no runner to
  // give the name to.
  static std::vector<std::string> done;
  return done;
}

// Takes the whole word or fails: strtod has to stop at the end byte, so "3s" is refused, and
// isfinite refuses "inf" and "nan". The copy is needed because a string_view need not end in a
// zero byte. For a word that is not empty, `out` is written even when the result is false.
bool ParseNumber(std::string_view s, double& out) {
  if (s.empty()) return false;
  std::string copy(s);
  char* end = nullptr;
  out = std::strtod(copy.c_str(), &end);
  return end && *end == '\0' && std::isfinite(out);
}

// Compares with plain ASCII ranges, so the locale has no say in what counts as a letter.
bool IsIdentifier(std::string_view s) {
  if (s.empty() || (s[0] >= '0' && s[0] <= '9')) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

// "x,y" in screen pixels.
bool ParsePoint(std::string_view s, Vector2& out) {
  size_t comma = s.find(',');
  if (comma == std::string_view::npos) return false;
  double x = 0, y = 0;
  // Only the first comma splits; a second one stays in the y part and makes it fail, so "1,2,3" is
  // no point.
  if (!ParseNumber(s.substr(0, comma), x) || !ParseNumber(s.substr(comma + 1), y)) return false;
  out = {static_cast<float>(x), static_cast<float>(y)};
  return true;
}

// Quotes inside the text are not escaped: the result goes into messages and is not read back.
std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Joining an absolute path to the data folder with / would replace the folder, and a ".." part
// would climb out of it, so both are refused, as is an empty path.
bool SafeRelative(const fs::path& p) {
  if (p.empty() || p.is_absolute()) return false;
  for (auto& part : p)
    if (part == "..") return false;
  return true;
}

// "TARGET@rest": the target and what follows its last '@'.
bool SplitAt(std::string_view word, std::string_view& target, std::string_view& rest) {
  // The last '@' splits, so a path may hold one itself: "/a@b@3,4" gives "/a@b" and "3,4". An '@'
  // in first place leaves no target and fails, while the rest may come back empty for the caller
  // to refuse.
  size_t at = word.rfind('@');
  if (at == std::string_view::npos || at == 0) return false;
  target = word.substr(0, at);
  rest = word.substr(at + 1);
  return true;
}

// "x,y,w,h" with a positive size.
bool ParseBox(std::string_view s, Rect& out) {
  double v[4];
  // Three parts end at a comma and the fourth takes all that remains, so a fifth number makes the
  // last ParseNumber fail.
  for (int i = 0; i < 4; ++i) {
    size_t comma = i < 3 ? s.find(',') : s.size();
    if (comma == std::string_view::npos || !ParseNumber(s.substr(0, comma), v[i])) return false;
    s = i < 3 ? s.substr(comma + 1) : std::string_view{};
  }
  out = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]), static_cast<float>(v[3])};
  // Only the size has to be positive; x and y may be negative, which puts the box partly outside
  // its target.
  return out.width > 0 && out.height > 0;
}

// A position: x,y, a target, or a target moved by x,y of its canvas's units.
bool ValidPosition(std::string_view w) {
  Vector2 p;
  std::string_view target, rest;
  // A path followed by "@x,y" already passes as a plain target, since any text may follow the
  // slash. Point decides at run time which reading is meant.
  if (ParsePoint(w, p) || ScriptTargets::ValidSyntax(w)) return true;
  return SplitAt(w, target, rest) && ScriptTargets::ValidSyntax(target) && ParsePoint(rest, p);
}

// A region: a target's rectangle, or a box x,y,w,h inside it (from its
// bottom-left corner, in its canvas's units).
bool ValidRegion(std::string_view w) {
  Rect box;
  std::string_view target, rest;
  if (ScriptTargets::ValidSyntax(w)) return true;
  return SplitAt(w, target, rest) && ScriptTargets::ValidSyntax(target) && ParseBox(rest, box);
}

// Splits one line into words; false with `why` for an unterminated quote.
bool SplitWords(std::string_view line, std::vector<std::string>& words, std::string& why) {
  size_t i = 0, n = line.size();
  while (i < n) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') { ++i; continue; }
    // A '#' starts a comment even directly after an unquoted word: "tap a#b" gives "tap" and "a".
    // Text that holds one has to be quoted.
    if (c == '#') break;
    std::string word;
    if (c == '"') {
      ++i;
      bool closed = false;
      while (i < n) {
        char q = line[i++];
        if (q == '\\' && i < n && (line[i] == '"' || line[i] == '\\')) { word += line[i++]; continue; }
        if (q == '"') { closed = true; break; }
        word += q;
      }
      if (!closed) { why = "a quoted text is not closed"; return false; }
      // Without this test, "a"b would quietly become two words.
      if (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') {
        why = "a quoted text must be followed by a space";
        return false;
      }
    } else {
      while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') {
        if (line[i] == '"') { why = "a quote inside a word (quote the whole text)"; return false; }
        word += line[i++];
      }
    }
    // An empty quoted text is still a word, which lets a script expect an empty text.
    words.push_back(std::move(word));
  }
  return true;
}

// Every object that is not destroyed, depth first, roots of the active scene
// and then the survivors; inactive ones included.
void ForEachObject(const std::function<void(SceneObject&)>& fn) {
  // A std::function rather than a plain lambda, because the walk calls itself by name. A destroyed
  // object hides its whole subtree, as its children are not visited either.
  std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
    if (o.IsDestroyed()) return;
    fn(o);
    for (size_t i = 0; i < o.ChildCount(); ++i)
      if (SceneObject* ch = o.Child(i)) walk(*ch);
  };
  SceneObject::ForEachRoot(walk);
}

// The first match in walk order wins, and the type name has to be equal, so a base class does not
// find its derived types. ForEachObject cannot be stopped early; once `found` is set the remaining
// visits just return.
Component* FindActiveComponent(std::string_view type) {
  Component* found = nullptr;
  ForEachObject([&](SceneObject& o) {
    if (found) return;
    for (auto& c : o.Components())
      if (c->IsAlive() && c->TypeName() == type && c->IsActiveAndEnabled()) { found = c.get(); return; }
  });
  return found;
}

// Whether the preference holds a value of this kind: reading it with two
// different defaults gives the same answer only then.
bool HoldsInt(const std::string& key) { return Preferences::GetInt(key, INT_MIN) == Preferences::GetInt(key, INT_MAX); }
bool HoldsFloat(const std::string& key) { return Preferences::GetFloat(key, -1.5f) == Preferences::GetFloat(key, 2.5f); }


}  // namespace

// ---- Script -------------------------------------------------------------------

bool Script::Parse(std::string_view text, std::string name, Script& out, std::string& error) {
  // Filled apart and moved to `out` only at the end, so a failed parse leaves the caller's script
  // as it was.
  Script s;
  s.name = std::move(name);
  int number = 0;
  size_t pos = 0;
  // `pos` may equal the size: an empty text, or one that ends in a line break, yields one last
  // empty line, after which the test at the loop's end stops.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Blank and comment lines count too, so the number in a message matches the line in the file.
    ++number;
    std::vector<std::string> words;
    std::string why;
    // Check reads the first word, so it is asked only when the line has one.
    if (!SplitWords(line, words, why) || (!words.empty() && !ScriptRunner::Check(words, why))) {
      error = s.name + ":" + std::to_string(number) + ": " + why;
      return false;
    }
    if (!words.empty()) s.lines.push_back({number, std::move(words)});
    if (end == text.size()) break;
  }
  out = std::move(s);
  return true;
}

bool Script::Load(const fs::path& file, Script& out, std::string& error) {
  // A folder opens as an empty stream: only a regular file is a script.
  constexpr size_t kMaxScriptBytes = 16u << 20;
  std::string text;
  // The limit is 16 << 20 = 16777216 bytes, and a result other than 0 is an error code for
  // ReadErrorText. The file's path becomes the script's name, which heads the messages of Parse
  // and Fail.
  if (int err = ReadWholeFile(file, kMaxScriptBytes, text); err != 0) {
    error = file.string() + ": cannot be read (" + ReadErrorText(err, kMaxScriptBytes) + ")";
    return false;
  }
  return Parse(text, file.string(), out, error);
}

// ---- targets ----------------------------------------------------------------

bool ScriptTargets::ValidSyntax(std::string_view t) {
  if (t.empty()) return false;
  // Any text is accepted after the slash; whether an object is there shows only in Find.
  if (t[0] == '/') return t.size() > 1;
  size_t dot = t.find('.');
  if (dot == std::string_view::npos) return IsIdentifier(t);
  if (!IsIdentifier(t.substr(0, dot))) return false;
  std::string_view field = t.substr(dot + 1);
  // For "items[12]" the length is 9 - 5 - 2 = 2, which gives "12" and leaves "items" as the field.
  // Testing the closing bracket first keeps that length from going below zero for a word such as
  // "a[".
  if (size_t open = field.find('['); open != std::string_view::npos) {
    if (field.back() != ']') return false;
    std::string_view index = field.substr(open + 1, field.size() - open - 2);
    if (index.empty()) return false;
    for (char c : index)
      if (c < '0' || c > '9') return false;
    field = field.substr(0, open);
  }
  return IsIdentifier(field);
}

// Prefers a component that is active and enabled, and falls back to one that is merely alive. That
// way a script can still name a hidden panel, for example to expect it inactive.
Component* ScriptTargets::FirstLive(std::string_view type) {
  if (Component* c = FindActiveComponent(type)) return c;
  Component* found = nullptr;
  ForEachObject([&](SceneObject& o) {
    if (found) return;
    for (auto& c : o.Components())
      if (c->IsAlive() && c->TypeName() == type) { found = c.get(); return; }
  });
  return found;
}

// Searches afresh on each call, so a target means whatever the scene holds at that moment. The
// object may be inactive; callers that need an active one test for it. On failure the result is
// null and `why` holds the reason; on success `why` is not touched.
SceneObject* ScriptTargets::Find(std::string_view t, std::string& why) {
  if (!ValidSyntax(t)) {
    why = Quote(t) + " is not a target";
    return nullptr;
  }
  if (t[0] == '/') {
    std::string_view path = t.substr(1);
    SceneObject* o = Scenes::Active().Find(path);
    // Survivors come second, so a path that exists in both places means the active scene's object.
    if (!o) o = Scenes::Survivors().Find(path);
    if (!o) why = "no object at " + std::string(t);
    return o;
  }
  size_t dot = t.find('.');
  std::string_view type = t.substr(0, dot);
  Component* c = FirstLive(type);
  if (!c) {
    why = "no live " + std::string(type);
    return nullptr;
  }
  if (dot == std::string_view::npos) return &c->Object();
  std::string_view field = t.substr(dot + 1);
  // Stays 0 without brackets, so Type.field means the first object of a list.
  size_t index = 0;
  if (size_t open = field.find('['); open != std::string_view::npos) {
    std::string_view digits = field.substr(open + 1, field.size() - open - 2);
    std::from_chars(digits.data(), digits.data() + digits.size(), index);
    field = field.substr(0, open);
  }
  const TypeInfo* info = Engine::Get().Types().Find(c->TypeName());
  // A type that is not registered and a field that is not registered both end as null here and
  // share one message.
  const FieldInfo* f = info ? info->FindField(field) : nullptr;
  if (!f) {
    why = std::string(type) + " has no registered field " + std::string(field);
    return nullptr;
  }
  if (!f->objects) {
    why = std::string(type) + "." + std::string(field) + " does not refer to objects";
    return nullptr;
  }
  std::vector<SceneObject*> objects;
  f->objects(*c, objects);
  // An empty list fails here even for index 0.
  if (index >= objects.size()) {
    why = std::string(type) + "." + std::string(field) + " has " + std::to_string(objects.size()) +
          " item(s), no [" + std::to_string(index) + "]";
    return nullptr;
  }
  // A slot within range may still be empty or point at a destroyed object, which no caller should
  // get.
  if (!objects[index] || objects[index]->IsDestroyed()) {
    why = std::string(t) + " refers to nothing";
    return nullptr;
  }
  return objects[index];
}

Vector2 ScriptTargets::ScreenPoint(const SceneObject& obj) {
  // Corners 0 and 2 lie opposite each other, so their mean is the middle even of a rotated
  // rectangle: (100,100) and (300,200) give (200,150). World coordinates serve directly as screen
  // pixels.
  auto corners = obj.GetTransform().WorldCorners();
  return (corners[0] + corners[2]) * 0.5f;
}

Rect ScriptTargets::ScreenRect(const SceneObject& obj) {
  auto corners = obj.GetTransform().WorldCorners();
  // Looks at all four corners, since under rotation any of them may be the outermost and a
  // negative scale swaps the sides. The result is the upright box around them.
  Vector2 lo = corners[0], hi = corners[0];
  for (const Vector2& c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// ---- runner -----------------------------------------------------------------

ScriptRunner::ScriptRunner(Script script, ScriptEnvironment env) : script_(std::move(script)), env_(std::move(env)) {
  // Commands the host got before the script began are not "since the last check".
  hostSeen_ = HostHooks::Commands().size();
  // Both marks are list lengths; ExpectHost and ExpectOpened move them on as they look.
  urlsSeen_ = Device::OpenedUrls().size();
}

// Meant to be called once before each frame, as Run does. Once the run is done or has failed,
// further calls change nothing and repeat the status.
ScriptRunner::Status ScriptRunner::Step() {
  if (status_ != Status::Running) return status_;
  if (pending_) {
    // A condition that fails returns false as well, so the status returned here may already be
    // Failed.
    if (!pending_()) return status_;
    pending_ = nullptr;
  }
  while (next_ < script_.lines.size()) {
    // next_ moves on before the line runs, which lets Quit set it to the end without being
    // overruled.
    Execute(script_.lines[next_++]);
    // A command that set no condition, such as log or a passing expect, lets the next one start in
    // the same frame.
    if (status_ != Status::Running || pending_) return status_;
  }
  status_ = Status::Done;
  return status_;
}

// Only waitreal knows its end ahead, in realWaitEnd_. Other conditions have to be polled, so the
// answer is 0 for them, and infinity once the run has ended.
double ScriptRunner::SecondsUntilDue() const {
  if (status_ != Status::Running) return std::numeric_limits<double>::infinity();
  if (pending_ && realWaitEnd_ >= 0) return std::max(0.0, realWaitEnd_ - Time::RealTime());
  return 0;
}

// Step comes before the frame, so the input a command injects is there for the frame that follows.
// With maxFrames 0 the first commands run but no frame does; a negative limit means none. Stopping
// at the limit returns Running.
ScriptRunner::Status ScriptRunner::Run(Engine& engine, long maxFrames) {
  for (long frames = 0; Step() == Status::Running; ++frames) {
    if (maxFrames >= 0 && frames >= maxFrames) break;
    engine.Frame();
  }
  return status_;
}

void ScriptRunner::Fail(const ScriptLine& line, const std::string& what) {
  // waituntil tries expectations that may well fail for a while; the reason is kept and the run
  // goes on.
  if (probing_) {
    probeFailure_ = what;
    return;
  }
  status_ = Status::Failed;
  pending_ = nullptr;
  message_ = script_.name + ":" + std::to_string(line.number) + ": " + what;
}

namespace {
// Screen pixels per unit of the canvas that draws the object.
float UnitsToPixels(const SceneObject& o) {
  // An object under no canvas counts one unit as one pixel.
  Canvas* c = Canvas::Of(o);
  return c ? c->ScaleFactor() : 1.0f;
}
}  // namespace

// Turns a word into screen pixels in three tries: plain x,y, then TARGET@x,y, then the whole word
// as a target. At a canvas scale of 2, "/a@10,5" lies (20,10) pixels from the middle of /a. When
// it returns false it has already called Fail, so callers only need to return.
bool ScriptRunner::Point(const ScriptLine& line, const std::string& word, Vector2& out) {
  if (ParsePoint(word, out)) return true;
  std::string_view name, rest;
  Vector2 offset;
  // Object names never hold "@x,y", so the split wins over a plain path.
  if (!(SplitAt(word, name, rest) && ParsePoint(rest, offset) && ScriptTargets::ValidSyntax(name))) {
    // A split that matched only in part may have filled name and offset, so both are set anew.
    name = word;
    offset = {};
  }
  std::string why;
  SceneObject* o = ScriptTargets::Find(name, why);
  if (!o) {
    Fail(line, line.words[0] + " " + word + ": expected a target, found " + why);
    return false;
  }
  // A hidden object still has a rectangle, but a press there would go to something else, so the
  // command fails instead.
  if (!o->ActiveInHierarchy()) {
    Fail(line, line.words[0] + " " + word + ": expected an active target, found " + o->Path() + " inactive");
    return false;
  }
  out = ScriptTargets::ScreenPoint(*o) + offset * UnitsToPixels(*o);
  return true;
}

// Finds a target much as Point does, but accepts an inactive one, so the area of a hidden object
// can be compared too. It also reports failure itself through Fail.
bool ScriptRunner::Region(const ScriptLine& line, const std::string& word, Rect& out) {
  std::string_view name, rest;
  Rect box;
  const bool inside = SplitAt(word, name, rest) && ParseBox(rest, box) && ScriptTargets::ValidSyntax(name);
  if (!inside) name = word;
  std::string why;
  SceneObject* o = ScriptTargets::Find(name, why);
  if (!o) {
    Fail(line, "expected a region " + word + ", found " + why);
    return false;
  }
  auto c = o->GetTransform().WorldCorners();
  Vector2 lo = c[0], hi = c[0];
  for (Vector2 p : c) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  out = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  if (inside) {
    const float k = UnitsToPixels(*o);
    // Measured from the lower left of the upright box around the corners. With that at (100,50)
    // and scale 2, the box 10,5,30,20 becomes (120,60) with size 60x40. It is not clipped to the
    // target.
    out = {lo.x + box.x * k, lo.y + box.y * k, box.width * k, box.height * k};
  }
  return true;
}

namespace {
// The sign, eight digits and the end byte take 10 of the 16 bytes. Alpha comes last: opaque red
// reads #FF0000FF.
std::string Hex(Color32 c) {
  char s[16];
  std::snprintf(s, sizeof s, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
  return s;
}
}  // namespace

// Compares two saved pictures inside a region. The region is where the target stands now, not
// where it stood when the pictures were taken, so a script has to run this while the layout still
// matches them.
void ScriptRunner::Compare(const ScriptLine& line, bool same) {
  const auto& w = line.words;
  Rect r;
  if (!Region(line, w[4], r)) return;
  std::shared_ptr<Texture2D> pictures[2];
  for (int i = 0; i < 2; ++i) {
    fs::path file = DataFolder::Path() / w[2 + i];
    std::error_code ec;
    // With an error code, is_regular_file returns false instead of throwing, so a missing file and
    // one that does not load end in the same message.
    if (fs::is_regular_file(file, ec)) pictures[i] = LoadImageFile(file);
    if (!pictures[i]) {
      Fail(line, "expected a picture " + Quote(w[2 + i]) + " in the data folder, found none that opens");
      return;
    }
  }
  const Texture2D& a = *pictures[0];
  const Texture2D& b = *pictures[1];
  if (a.Width() != b.Width() || a.Height() != b.Height()) {
    Fail(line, "expected two pictures of one size, found " + std::to_string(a.Width()) + "x" +
                   std::to_string(a.Height()) + " and " + std::to_string(b.Width()) + "x" + std::to_string(b.Height()));
    return;
  }
  // Whole pixels the region touches, inside the pictures (bottom-left origin).
  const int x0 = std::max(0, static_cast<int>(std::floor(r.x)));
  const int y0 = std::max(0, static_cast<int>(std::floor(r.y)));
  // Floor for the near edge and ceil for the far one take in pixels touched only in part: 10.4 to
  // 20.2 gives x0 = 10 and x1 = 21, where x1 itself is no longer included.
  const int x1 = std::min(a.Width(), static_cast<int>(std::ceil(r.xMax())));
  const int y1 = std::min(a.Height(), static_cast<int>(std::ceil(r.yMax())));
  const std::string where = w[4] + " (" + std::to_string(x0) + "," + std::to_string(y0) + " " +
                            std::to_string(std::max(0, x1 - x0)) + "x" + std::to_string(std::max(0, y1 - y0)) + " px)";
  // With no pixel to look at, `differing` would stay 0 and `same` would pass without having
  // compared anything.
  if (x1 <= x0 || y1 <= y0) {
    Fail(line, "expected a region inside the pictures, found " + where + " outside them");
    return;
  }
  // The position is stored only while the count is still 0, so it is the first difference going
  // row by row from the lowest row up.
  long differing = 0;
  int fx = 0, fy = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (!(a.GetPixel32(x, y) == b.GetPixel32(x, y)) && differing++ == 0) fx = x, fy = y;
  const std::string head = "expected " + w[2] + " and " + w[3] + (same ? " the same" : " to differ") + " over " +
                           where + ", found ";
  if (same && differing > 0)
    Fail(line, head + std::to_string(differing) + " pixel(s) differing, the first at " + std::to_string(fx) + "," +
                   std::to_string(fy) + ": " + Hex(a.GetPixel32(fx, fy)) + " vs " + Hex(b.GetPixel32(fx, fy)));
  else if (!same && differing == 0)
    Fail(line, head + "every pixel the same");
}

// ---- the commands ---------------------------------------------------------------
//
// Every command and every kind of `expect` in one table: its name, the check
// its arguments pass when the script is read (so a malformed script stops
// before it starts) and what it does when it runs.

struct ScriptRunner::LineCheck {
  // Both members refer to the caller's objects, so a LineCheck must not outlive the check it was
  // made for. w[0] is the command, and Args relies on it being there.
  const std::vector<std::string>& w;
  std::string& why;

  size_t Args() const { return w.size() - 1; }
  // Both bounds are included. It has to come first in a row's check: the && behind it keeps the
  // later tests from reading words the line does not have.
  bool Count(size_t lo, size_t hi) {
    const size_t args = Args();
    if (args >= lo && args <= hi) return true;
    why = w[0] + " takes " + (lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi)) +
          (hi == 1 && lo == 1 ? " argument" : " arguments") + ", got " + std::to_string(args);
    return false;
  }
  // The arguments after an expectation's kind.
  bool Exact(size_t lo, size_t hi) {
    // Args still counts the kind, so one is taken off: `expect text T X` has three arguments, of
    // which two are counted here.
    const size_t args = Args() - 1;
    if (args >= lo && args <= hi) return true;
    why = "expect " + w[1] + " takes " + (lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi)) +
          " argument" + (hi == 1 ? "" : "s") + ", got " + std::to_string(args);
    return false;
  }
  // Zero passes and negative numbers do not. The clock command takes negative ones too and so has
  // a test of its own.
  bool Seconds(size_t i) {
    double v = 0;
    if (ParseNumber(w[i], v) && v >= 0) return true;
    why = w[0] + ": " + Quote(w[i]) + " is not a number of seconds";
    return false;
  }
  // Seconds at `i` if the line goes that far.
  bool MaybeSeconds(size_t i) { return Args() < i || Seconds(i); }
  // Tests the spelling only, since the object may not exist until the script has played up to this
  // line.
  bool Target(size_t i) {
    if (ScriptTargets::ValidSyntax(w[i])) return true;
    why = w[0] + ": " + Quote(w[i]) + " is not a target (/path, Type or Type.field[index])";
    return false;
  }
  bool Position(size_t i) {
    if (ValidPosition(w[i])) return true;
    why = w[0] + ": " + Quote(w[i]) + " is neither x,y nor a target (or TARGET@x,y)";
    return false;
  }
};

// One row of a table. `check` runs while the script is read and `run` when the line's turn comes.
// The methods read w[1] and further words without testing the size, because the row's check has
// already bounded it; change the two together.
struct ScriptRunner::Verb {
  std::string_view name;
  bool (*check)(LineCheck&);
  void (ScriptRunner::*run)(const ScriptLine&);
};

// Gives one of two tables with the same kind of row: the commands, or the kinds of `expect`. A new
// command needs only a row and its method, as parsing and execution both go through here. The
// arrays are static, so the spans and the pointers Find returns stay valid.
std::span<const ScriptRunner::Verb> ScriptRunner::Table(bool expectations) {
  using C = LineCheck;
  // Static, because the lambdas in the rows must capture nothing to become plain function
  // pointers, and can then call only a static local.
  static constexpr auto typeName = [](C& c) {
    if (IsIdentifier(c.w[2])) return true;
    c.why = "expect " + c.w[1] + ": " + Quote(c.w[2]) + " is not a type name";
    return false;
  };
  // Shared by `same` and `differ`: words 2 and 3 are the pictures, word 4 is the region. It is
  // used as a row's check itself and not called from another lambda, so it need not be static.
  auto comparedFiles = [](C& c) {
    if (!c.Exact(3, 3)) return false;
    for (size_t i : {2u, 3u})
      if (!SafeRelative(c.w[i])) {
        c.why = "expect " + c.w[1] + ": " + Quote(c.w[i]) + " is not a file name inside the data folder";
        return false;
      }
    if (ValidRegion(c.w[4])) return true;
    c.why = "expect " + c.w[1] + ": " + Quote(c.w[4]) + " is not a region (TARGET or TARGET@x,y,w,h)";
    return false;
  };
  // tap and press share a method that reads w[0] to tell them apart; in the second table, pairs
  // such as panel and nopanel do the same with w[1].
  static const Verb kCommands[] = {
      {"wait", [](C& c) { return c.Count(1, 1) && c.Seconds(1); }, &ScriptRunner::Wait},
      {"waitreal", [](C& c) { return c.Count(1, 1) && c.Seconds(1); }, &ScriptRunner::WaitReal},
      {"waitfor", [](C& c) { return c.Count(1, 2) && c.Target(1) && c.MaybeSeconds(2); }, &ScriptRunner::WaitFor},
      {"waitnet", [](C& c) { return c.Count(0, 1) && c.MaybeSeconds(1); }, &ScriptRunner::WaitNet},
      {"tap", [](C& c) { return c.Count(1, 1) && c.Position(1); }, &ScriptRunner::Tap},
      {"press", [](C& c) { return c.Count(1, 1) && c.Position(1); }, &ScriptRunner::Tap},
      {"fingertap", [](C& c) { return c.Count(1, 1) && c.Position(1); }, &ScriptRunner::FingerTap},
      {"hover", [](C& c) { return c.Count(1, 1) && c.Position(1); }, &ScriptRunner::Hover},
      {"move", [](C& c) { return c.Count(1, 2) && c.Position(1) && c.MaybeSeconds(2); }, &ScriptRunner::Move},
      {"release", [](C& c) { return c.Count(0, 0); }, &ScriptRunner::Release},
      {"back", [](C& c) { return c.Count(0, 0); }, &ScriptRunner::Back},
      {"quit", [](C& c) { return c.Count(0, 0); }, &ScriptRunner::Quit},
      {"waithost", [](C& c) { return c.Count(0, 1) && c.MaybeSeconds(1); }, &ScriptRunner::WaitHost},
      {"locate", [](C& c) { return c.Count(1, 1) && c.Target(1); }, &ScriptRunner::Locate},
      {"outside",
       [](C& c) {
         if (!c.Count(1, 2) || !c.MaybeSeconds(2)) return false;
         if (c.w[1].find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") ==
             std::string::npos)
           return true;
         c.why = "outside: " + Quote(c.w[1]) + " is not an action name (letters, digits, _ and -)";
         return false;
       },
       &ScriptRunner::Outside},
      {"drag", [](C& c) { return c.Count(2, 3) && c.Position(1) && c.Position(2) && c.MaybeSeconds(3); },
       &ScriptRunner::Drag},
      {"host", [](C& c) { return c.Count(1, 2); }, &ScriptRunner::Host},
      {"clock",
       [](C& c) {
         double v = 0;
         if (!c.Count(1, 1)) return false;
         if (ParseNumber(c.w[1], v)) return true;
         c.why = "clock: " + Quote(c.w[1]) + " is not a number of seconds";
         return false;
       },
       &ScriptRunner::Clock},
      {"screenshot", [](C& c) { return c.Count(1, 1); }, &ScriptRunner::Screenshot},
      {"pref", [](C& c) { return c.Count(2, 2); }, &ScriptRunner::SetPref},
      {"log", [](C& c) { return c.Count(1, 1000); }, &ScriptRunner::Log},
      {"waituntil",
       [](C& c) {
         // Any expectation, held as a condition.
         std::vector<std::string> as(c.w);
         // Checks a copy of the line as if it began with expect, then swaps the first six letters
         // of the error back, so "expect text takes" becomes "waituntil text takes".
         as[0] = "expect";
         if (Check(as, c.why)) return true;
         if (c.why.starts_with("expect")) c.why = "waituntil" + c.why.substr(6);
         return false;
       },
       &ScriptRunner::WaitUntil},
      {"expect",
       [](C& c) {
         if (c.Args() < 1) {
           c.why = "expect needs what to expect";
           return false;
         }
         // The kind's check gets the whole line, so its own arguments begin at w[2].
         if (const Verb* e = Find(c.w[1], true)) return e->check(c);
         c.why = "expect: unknown check " + Quote(c.w[1]) + " (" + ExpectationNames() + ")";
         return false;
       },
       &ScriptRunner::Expect},
  };
  // expect WHAT N ...: N is a count.
  static constexpr auto count = [](C& c) {
    // from_chars has to use up the whole word: "2x" and "+2" are refused, "-1" fails the sign
    // test, and a number too large for int gives an error code. ExpectHost and ExpectOpened rely
    // on this when they call std::stoi, which would throw on such words.
    const std::string& w = c.w[2];
    int n = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), n);
    if (ec == std::errc() && end == w.data() + w.size() && n >= 0) return true;
    c.why = "expect " + c.w[1] + ": " + Quote(w) + " is not a count";
    return false;
  };
  static const Verb kExpectations[] = {
      {"scene", [](C& c) { return c.Exact(1, 1); }, &ScriptRunner::ExpectScene},
      {"panel", [](C& c) { return c.Exact(1, 1) && typeName(c); }, &ScriptRunner::ExpectPanel},
      {"nopanel", [](C& c) { return c.Exact(1, 1) && typeName(c); }, &ScriptRunner::ExpectPanel},
      {"text", [](C& c) { return c.Exact(2, 2) && c.Target(2); }, &ScriptRunner::ExpectText},
      {"fits", [](C& c) { return c.Exact(1, 1) && c.Target(2); }, &ScriptRunner::ExpectFits},
      {"active", [](C& c) { return c.Exact(1, 1) && c.Target(2); }, &ScriptRunner::ExpectActive},
      {"inactive", [](C& c) { return c.Exact(1, 1) && c.Target(2); }, &ScriptRunner::ExpectActive},
      {"apart", [](C& c) { return c.Exact(2, 2) && c.Target(2) && c.Target(3); }, &ScriptRunner::ExpectApart},
      {"pref", [](C& c) { return c.Exact(2, 2); }, &ScriptRunner::ExpectPref},
      {"file", [](C& c) { return c.Exact(1, 1); }, &ScriptRunner::ExpectFile},
      {"hostcmd", [](C& c) { return c.Exact(1, 2); }, &ScriptRunner::ExpectHost},
      {"hostcount", [](C& c) { return c.Exact(2, 3) && count(c); }, &ScriptRunner::ExpectHost},
      {"opened", [](C& c) { return c.Exact(2, 2) && count(c); }, &ScriptRunner::ExpectOpened},
      {"same", comparedFiles, &ScriptRunner::ExpectSame},
      {"differ", comparedFiles, &ScriptRunner::ExpectSame},
  };
  if (expectations) return kExpectations;
  return kCommands;
}

// The name has to match exactly, upper and lower case included. Null means that the table has no
// such row.
const ScriptRunner::Verb* ScriptRunner::Find(std::string_view name, bool expectation) {
  const std::span<const Verb> table = Table(expectation);
  auto it = std::find_if(table.begin(), table.end(), [&](const Verb& v) { return v.name == name; });
  return it == table.end() ? nullptr : &*it;
}

// Built from the table, so the message for an unknown check names a newly added kind without
// further edits.
std::string ScriptRunner::ExpectationNames() {
  std::string names;
  for (const Verb& e : Table(true)) names += (names.empty() ? "" : ", ") + std::string(e.name);
  return names;
}

// Needs at least one word. Parse calls it for each line that has any, and the check of waituntil
// calls it again for the expectation inside.
bool ScriptRunner::Check(const std::vector<std::string>& words, std::string& why) {
  LineCheck c{words, why};
  if (const Verb* v = Find(words[0], false)) return v->check(c);
  why = "unknown command " + Quote(words[0]);
  return false;
}

void ScriptRunner::Execute(const ScriptLine& line) {
  // Both marks belong to the command that set them. Cleared here, they cannot make the next
  // command's condition look like a real-time or an outside wait.
  realWaitEnd_ = -1;
  outsideWait_ = false;
  if (const Verb* v = Find(line.words[0], false)) (this->*v->run)(line);
}

void ScriptRunner::Expect(const ScriptLine& line) {
  if (const Verb* e = Find(line.words[1], true)) (this->*e->run)(line);
}

// ---- what each command does -----------------------------------------------------

void ScriptRunner::Wait(const ScriptLine& line) {
  const auto& w = line.words;
  double number = 0;
  if (w.size() > 1) ParseNumber(w[1], number);
  double start = Time::GameTime();
  double lastGame = start, lastMove = Time::RealTime();
  double seconds = number;
  // A wait of 0 sets no condition, so the next command runs in the same frame.
  if (seconds <= 0) return;
  // The lambda keeps `this` and a reference into script_.lines, so the runner must stay in place
  // and the lines unchanged while it waits. lastGame and lastMove are its own copies, hence
  // mutable: whenever the game clock advances, the real time is noted, and more than 10 real
  // seconds without an advance fail the run instead of letting it hang.
  pending_ = [this, &line, start, seconds, lastGame, lastMove]() mutable {
    double now = Time::GameTime();
    if (now - start >= seconds - kEpsilon) return true;
    if (now > lastGame) {
      lastGame = now;
      lastMove = Time::RealTime();
    } else if (Time::RealTime() - lastMove > kFrozenLimit) {
      Fail(line, "expected game time to pass, found it frozen for " + std::to_string(int(kFrozenLimit)) +
                     " s (use waitreal while the time scale is 0)");
    }
    return false;
  };
}

void ScriptRunner::WaitReal(const ScriptLine& line) {
  const auto& w = line.words;
  double number = 0;
  if (w.size() > 1) ParseNumber(w[1], number);
  double start = Time::RealTime(), seconds = number;
  if (seconds <= 0) return;
  pending_ = [start, seconds] { return Time::RealTime() - start >= seconds - kEpsilon; };
  // Tells SecondsUntilDue when this wait ends; the other commands leave the mark at -1.
  realWaitEnd_ = start + seconds;
}

void ScriptRunner::WaitFor(const ScriptLine& line) {
  const auto& w = line.words;
  double limit = kDefaultWaitFor;
  if (w.size() > 2) ParseNumber(w[2], limit);
  std::string target = w[1];
  // Holds when the target is found and also active in the hierarchy; otherwise `why` says which of
  // the two is missing.
  auto ready = [target](std::string& why) {
    SceneObject* o = ScriptTargets::Find(target, why);
    if (o && !o->ActiveInHierarchy()) why = o->Path() + " inactive";
    return o && o->ActiveInHierarchy();
  };
  std::string why;
  // Tried at once, so a target that is already there costs no frame.
  if (ready(why)) return;
  double start = Time::RealTime();
  pending_ = [this, &line, ready, start, limit, target] {
    std::string why;
    if (ready(why)) return true;
    // Tested after `ready`, so a target that appears just as the time runs out still counts.
    if (Time::RealTime() - start >= limit - kEpsilon) {
      char secs[32];
      std::snprintf(secs, sizeof secs, "%g", limit);
      Fail(line, "expected " + target + " to exist and be active within " + secs + " s, found " + why);
    }
    return false;
  };
}

void ScriptRunner::WaitNet(const ScriptLine& line) {
  const auto& w = line.words;
  // Transfers run on the wall clock, frames on the fixed step: run frames
  // (pausing a little each) until no transfer has been in flight for a
  // few frames in a row, so a download that starts another is waited for.
  double limit = kDefaultWaitFor;
  if (w.size() > 1) ParseNumber(w[1], limit);
  auto start = std::chrono::steady_clock::now();
  int quiet = 0;
  // Nothing is tested before the first poll, so even an idle network costs ten frames. `quiet`
  // lives in the lambda and carries over from poll to poll.
  pending_ = [this, &line, start, limit, quiet]() mutable {
    // Asked for on each poll instead of kept; with no engine or no Http system nothing counts as
    // in flight.
    Http* http = Engine::Exists() ? Engine::Get().GetSystem<Http>() : nullptr;
    size_t busy = http ? http->InFlight() : 0;
    // One busy poll starts the count again: nine quiet ones followed by a transfer need ten new
    // ones.
    quiet = busy ? 0 : quiet + 1;
    if (quiet >= kQuietFrames) return true;
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= limit) {
      char secs[32];
      std::snprintf(secs, sizeof secs, "%g", limit);
      Fail(line, std::string("expected the network transfers to end within ") + secs + " s, found " +
                     std::to_string(busy) + " still running");
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return false;
  };
}

void ScriptRunner::Tap(const ScriptLine& line) {
  const auto& w = line.words;
  const std::string& verb = w[0];
  Vector2 at;
  if (!Point(line, w[1], at)) return;
  // The pointer is moved to the point before it goes down there, so the press does not also have
  // to carry a jump from its old place.
  Input::InjectPointer(0, PointerPhase::Moved, at);
  Input::InjectPointer(0, PointerPhase::Began, at);
  pointerAt_ = at;
  if (verb == "press") {
    // Stays down until a `release` line, which tests this flag and lets go at pointerAt_.
    pressed_ = true;
    pending_ = [] { return true; };  // one frame
    return;
  }
  // The first poll injects the release but returns false, so that a frame can act on it; the
  // second poll ends the command. A tap thus takes two frames, one down and one up.
  pending_ = [at, released = false]() mutable {
    if (released) return true;
    Input::InjectPointer(0, PointerPhase::Ended, at);
    released = true;
    return false;
  };
}

void ScriptRunner::FingerTap(const ScriptLine& line) {
  // A second finger (id 1): the first one, held or not, stays where it is.
  Vector2 at;
  if (!Point(line, line.words[1], at)) return;
  // pressed_ and pointerAt_ describe pointer 0 and are left alone, so a press held by the first
  // finger can still be moved and released afterwards.
  Input::InjectPointer(1, PointerPhase::Began, at);
  // Two polls as in Tap: one to lift the finger, one for the frame that acts on it.
  pending_ = [at, released = false]() mutable {
    if (released) return true;
    Input::InjectPointer(1, PointerPhase::Ended, at);
    released = true;
    return false;
  };
}

void ScriptRunner::Hover(const ScriptLine& line) {
  const auto& w = line.words;
  // The mouse moves onto the target without pressing, as on a desktop.
  Vector2 at;
  if (!Point(line, w[1], at)) return;
  Input::InjectPointer(0, PointerPhase::Moved, at);
  // A later `move` starts from here.
  pointerAt_ = at;
  pending_ = [] { return true; };
}

void ScriptRunner::Release(const ScriptLine& line) {
  // Only `press` sets the flag; tap and drag let go by themselves, so a release after them fails.
  if (!pressed_) {
    Fail(line, "expected a pointer held by press, found none");
    return;
  }
  pressed_ = false;
  Input::InjectPointer(0, PointerPhase::Ended, pointerAt_);
  pending_ = [] { return true; };
}

void ScriptRunner::Move(const ScriptLine& line) {
  const auto& w = line.words;
  // From where the pointer is, held or not; the last step lands exactly on
  // the point and the next command starts in the same frame, so a row of
  // moves follows a path without pauses at its corners.
  Vector2 to;
  if (!Point(line, w[1], to)) return;
  double seconds = 0;
  if (w.size() > 2) ParseNumber(w[2], seconds);
  Vector2 from = pointerAt_;
  // Set to the end at once, so the next move starts there; the old place had to be copied to
  // `from` before.
  pointerAt_ = to;
  // Without a time the pointer jumps, and as no condition is set the next command runs in the same
  // frame.
  if (seconds <= 0) {
    Input::InjectPointer(0, PointerPhase::Moved, to);
    return;
  }
  double start = Time::RealTime();
  // The position follows the clock, not the number of frames: 0.25 s into a move of 1 s from (0,0)
  // to (100,0) the pointer is at x = 25.
  pending_ = [from, to, seconds, start] {
    double t = (Time::RealTime() - start) / seconds;
    if (t < 1.0 - kEpsilon) {
      Input::InjectPointer(0, PointerPhase::Moved, Vector2::Lerp(from, to, static_cast<float>(t)));
      return false;
    }
    Input::InjectPointer(0, PointerPhase::Moved, to);
    return true;
  };
}

void ScriptRunner::Drag(const ScriptLine& line) {
  const auto& w = line.words;
  Vector2 from, to;
  // Both points are worked out before any input is injected, so a bad second target does not leave
  // the pointer held down.
  if (!Point(line, w[1], from) || !Point(line, w[2], to)) return;
  double seconds = kDefaultDrag;
  if (w.size() > 3) ParseNumber(w[3], seconds);
  Input::InjectPointer(0, PointerPhase::Moved, from);
  Input::InjectPointer(0, PointerPhase::Began, from);
  pointerAt_ = to;
  double start = Time::RealTime();
  // The pointer is already down. Polls move it along the line by the clock; the last one injects
  // the exact end point and the release together, and `ended` then grants one more frame to act on
  // them.
  pending_ = [from, to, seconds, start, ended = false]() mutable {
    if (ended) return true;
    // A time of 0 would divide by zero, so it counts as already finished and the drag ends at the
    // first poll.
    double t = seconds <= 0 ? 1.0 : (Time::RealTime() - start) / seconds;
    if (t < 1.0 - kEpsilon) {
      Input::InjectPointer(0, PointerPhase::Moved, Vector2::Lerp(from, to, static_cast<float>(t)));
      return false;
    }
    Input::InjectPointer(0, PointerPhase::Moved, to);
    Input::InjectPointer(0, PointerPhase::Ended, to);
    ended = true;
    return false;
  };
}

void ScriptRunner::Back(const ScriptLine&) {
  // The condition below holds at the next poll, which leaves one frame to act on the key.
  Input::InjectBackKey();
  pending_ = [] { return true; };
}

void ScriptRunner::Host(const ScriptLine& line) {
  const auto& w = line.words;
  if (!HostHooks::DeliverMessage(w[1], w.size() > 2 ? w[2] : std::string{})) {
    Fail(line, "expected a host layer to take the message, found none installed");
    return;
  }
  pending_ = [] { return true; };  // messages arrive between frames
}

void ScriptRunner::WaitHost(const ScriptLine& line) {
  const auto& w = line.words;
  double number = 0;
  if (w.size() > 1) ParseNumber(w[1], number);
  // The answer comes from another program, at its pace: wall-clock limit.
  double limit = w.size() > 1 ? number : kDefaultWaitFor;
  // WaitingRequests gives an empty list when no host layer is installed, too. Without this test
  // the command would pass although nobody could answer.
  if (!HostHooks::HasWaitingRequests()) {
    Fail(line, "expected a host layer that knows its waiting requests, found none installed");
    return;
  }
  if (HostHooks::WaitingRequests().empty()) return;
  auto start = std::chrono::steady_clock::now();
  pending_ = [this, &line, start, limit] {
    auto waiting = HostHooks::WaitingRequests();
    if (waiting.empty()) return true;
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= limit) {
      // In the order they wait, each name once with how many wait for it.
      std::vector<std::pair<std::string, int>> counted;
      // Keeps the order of first appearance: a, b, a reads "a (2), b".
      for (auto& n : waiting) {
        auto it = std::find_if(counted.begin(), counted.end(), [&](auto& c) { return c.first == n; });
        if (it == counted.end()) counted.emplace_back(n, 1);
        else ++it->second;
      }
      std::string names;
      for (auto& [n, k] : counted)
        names += (names.empty() ? "" : ", ") + n + (k > 1 ? " (" + std::to_string(k) + ")" : "");
      char secs[32];
      std::snprintf(secs, sizeof secs, "%g", limit);
      Fail(line, "expected the host to answer within " + std::string(secs) + " s, found " + names + " still waiting");
    }
    return false;
  };
}

void ScriptRunner::Locate(const ScriptLine& line) {
  const auto& w = line.words;
  std::string why;
  SceneObject* o = ScriptTargets::Find(w[1], why);
  if (!o) {
    Fail(line, "locate " + w[1] + ": expected a target, found " + why);
    return;
  }
  // The object may be inactive here, unlike the targets of tap and drag, which go through Point.
  Vector2 p = ScriptTargets::ScreenPoint(*o);
  char text[256];
  std::snprintf(text, sizeof text, "locate %s %.1f,%.1f", w[1].c_str(), p.x, p.y);
  // Without a print function the text goes to stdout, flushed so that a program reading it through
  // a pipe gets it at once.
  if (env_.print) env_.print(text);
  else std::printf("script: %s\n", text), std::fflush(stdout);
}

// Only notes the name; the waiting `outside` line finds and removes it at its next poll. The name
// has to match exactly.
void ScriptRunner::OutsideDone(std::string_view action) { OutsideDoneList().emplace_back(action); }

void ScriptRunner::Outside(const ScriptLine& line) {
  const auto& w = line.words;
  double limit = kDefaultOutside;
  if (w.size() > 2) ParseNumber(w[2], limit);
  std::string action = w[1];
  // A done from before this line belongs to nothing that waits now.
  OutsideDoneList().clear();
  std::string text = "outside " + action;
  // Printed only after the list was cleared: a driver may answer as soon as it reads this, and
  // clearing later would lose its answer.
  if (env_.print) env_.print(text);
  else std::printf("script: %s\n", text.c_str()), std::fflush(stdout);
  // The driver works in real time, whatever pace the frames keep.
  auto start = std::chrono::steady_clock::now();
  // Set only while this line waits: it is dropped when the action is done and when the time runs
  // out.
  outsideWait_ = true;
  pending_ = [this, &line, action, start, limit] {
    auto& done = OutsideDoneList();
    // Looked for before the limit is tested, so an action reported just in time still counts. Only
    // one entry is removed, and reports of other names stay.
    if (auto it = std::find(done.begin(), done.end(), action); it != done.end()) {
      done.erase(it);
      outsideWait_ = false;
      return true;
    }
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= limit) {
      char secs[32];
      std::snprintf(secs, sizeof secs, "%g", limit);
      outsideWait_ = false;
      Fail(line, "expected the driver outside to do " + action + " within " + secs + " s, found it not done");
    }
    return false;
  };
}

void ScriptRunner::WaitUntil(const ScriptLine& line) {
  // The expectation is tried before every frame until it holds; the state
  // decides, not how long frames take.
  auto holds = [this, &line](std::string& why) {
    // A copy, so the line in the script keeps its own first word.
    ScriptLine as = line;
    as.words[0] = "expect";
    // While this is set, Fail only records its text and leaves status_ and pending_ alone;
    // otherwise the first miss would end the run.
    probing_ = true;
    probeFailure_.clear();
    // A try of hostcmd moves its mark on like any other check, so the next try looks at what
    // arrived since this one.
    Expect(as);
    probing_ = false;
    why = probeFailure_;
    // An empty text means that the expectation held, so an expectation must give Fail a reason
    // that is not empty.
    return why.empty();
  };
  std::string why;
  if (holds(why)) return;
  double start = Time::RealTime();
  pending_ = [this, &line, holds, start] {
    std::string why;
    if (holds(why)) return true;
    // Always the default of 10 s: the words of the line belong to the expectation, which leaves no
    // place for a limit.
    if (Time::RealTime() - start >= kDefaultWaitFor - kEpsilon) {
      char secs[32];
      std::snprintf(secs, sizeof secs, "%g", kDefaultWaitFor);
      Fail(line, "waited " + std::string(secs) + " s: " + why);
    }
    return false;
  };
}

void ScriptRunner::SetPref(const ScriptLine& line) {
  const auto& w = line.words;
  // A stored state a player reaches only after long play (a million
  // coins); the game sees it where it next reads the key.
  const std::string& key = w[1];
  const std::string& value = w[2];
  double v = 0;
  // The spelling picks the kind: 5 is stored as an int, 5.0 and 1e3 as floats because of the '.'
  // and the 'e', 3000000000 as a float because it exceeds an int, and other words as text. The
  // range is tested before the cast, which is undefined for values an int cannot hold.
  if (ParseNumber(value, v) && value.find_first_of(".eE") == std::string::npos && v >= INT_MIN && v <= INT_MAX)
    Preferences::SetInt(key, static_cast<int>(v));
  else if (ParseNumber(value, v))
    Preferences::SetFloat(key, static_cast<float>(v));
  else
    Preferences::SetString(key, value);
  Preferences::Save();
}

void ScriptRunner::Clock(const ScriptLine& line) {
  const auto& w = line.words;
  double number = 0;
  if (w.size() > 1) ParseNumber(w[1], number);
  Time::ShiftClock(number);
}

void ScriptRunner::Screenshot(const ScriptLine& line) {
  const auto& w = line.words;
  fs::path file = w[1];
  if (!file.is_absolute()) file = DataFolder::Path() / file;
  std::error_code ec;
  // The error code is not looked at: if the folder cannot be made, the save below reports the
  // failure.
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (!env_.screenshot) {
    Fail(line, "expected a screen to save, found none (no platform)");
  } else if (!env_.screenshot(file)) {
    Fail(line, "expected " + file.string() + " to be written, found an error (see the log)");
  }
}

void ScriptRunner::Log(const ScriptLine& line) {
  const auto& w = line.words;
  std::string text;
  // Joined with single spaces, so wider gaps between words survive only inside a quoted text.
  for (size_t i = 1; i < w.size(); ++i) text += (i > 1 ? " " : "") + w[i];
  if (env_.print) env_.print(text);
  else std::printf("script: %s\n", text.c_str()), std::fflush(stdout);
}

void ScriptRunner::Quit(const ScriptLine&) {
  // Ends the run as Done, not Failed; Step sees the status right after the command and starts no
  // further line.
  status_ = Status::Done;
  next_ = script_.lines.size();
}

void ScriptRunner::ExpectScene(const ScriptLine& line) {
  const auto& w = line.words;
  const std::string& now = Scenes::Active().name;
  if (now != w[2]) Fail(line, "expected scene " + Quote(w[2]) + ", found " + Quote(now));
}

void ScriptRunner::ExpectPanel(const ScriptLine& line) {
  const auto& w = line.words;
  const std::string& what = w[1];
  // Finds only components that are active and enabled, so a panel that exists but is hidden
  // satisfies `nopanel`.
  Component* c = FindActiveComponent(w[2]);
  if (what == "panel" && !c) Fail(line, "expected a live " + w[2] + ", found none");
  if (what == "nopanel" && c) Fail(line, "expected no live " + w[2] + ", found one at " + c->Object().Path());
}

void ScriptRunner::ExpectText(const ScriptLine& line) {
  const auto& w = line.words;
  std::string why;
  SceneObject* o = ScriptTargets::Find(w[2], why);
  // Null both for a missing object and for one without a Text. The order of the branches below
  // tells the two apart and keeps `t` from being read while null.
  Text* t = o ? o->GetComponent<Text>() : nullptr;
  if (!o) Fail(line, "expected text " + Quote(w[3]) + " on " + w[2] + ", found " + why);
  else if (!t) Fail(line, "expected text " + Quote(w[3]) + " on " + w[2] + ", found no Text on " + o->Path());
  else if (t->text != w[3]) Fail(line, "expected text " + Quote(w[3]) + " on " + w[2] + ", found " + Quote(t->text));
}

void ScriptRunner::ExpectActive(const ScriptLine& line) {
  const auto& w = line.words;
  const std::string& what = w[1];
  std::string why;
  SceneObject* o = ScriptTargets::Find(w[2], why);
  // A target that is not found fails for `inactive` as well: an absent object does not count as an
  // inactive one.
  bool want = what == "active";
  if (!o) Fail(line, "expected " + w[2] + " " + what + ", found " + why);
  else if (o->ActiveInHierarchy() != want)
    Fail(line, "expected " + w[2] + " " + what + ", found " + o->Path() + (want ? " inactive" : " active"));
}

void ScriptRunner::ExpectFits(const ScriptLine& line) {
  const auto& w = line.words;
  std::string why;
  SceneObject* o = ScriptTargets::Find(w[2], why);
  // An object without a Text fails, so the check cannot pass on a target that has nothing to
  // measure.
  Text* t = o ? o->GetComponent<Text>() : nullptr;
  if (!o) Fail(line, "expected the text of " + w[2] + " to fit, found " + why);
  else if (!t) Fail(line, "expected the text of " + w[2] + " to fit, found no Text on " + o->Path());
  else if (!t->Fits())
    Fail(line, "expected the text of " + w[2] + " to fit, found " + Quote(t->text) + " larger than its box at size " +
                   std::to_string(t->FittedFontSize()));
}

void ScriptRunner::ExpectApart(const ScriptLine& line) {
  const auto& w = line.words;
  // Two things a finger must tell apart: their screen rectangles do not overlap.
  std::string why;
  SceneObject* a = ScriptTargets::Find(w[2], why);
  // Looked up only when the first was found, so `why` still holds the reason for the first one
  // missing.
  SceneObject* b = a ? ScriptTargets::Find(w[3], why) : nullptr;
  if (!a || !b) {
    Fail(line, "expected " + w[2] + " apart from " + w[3] + ", found " + why);
    return;
  }
  Rect ra = ScriptTargets::ScreenRect(*a), rb = ScriptTargets::ScreenRect(*b);
  // The comparisons are strict, so rectangles that only share an edge are apart: one from 0 to 100
  // and one from 100 to 200 give 100 < 100, which is false.
  bool overlap = ra.x < rb.x + rb.width && rb.x < ra.x + ra.width && ra.y < rb.y + rb.height &&
                 rb.y < ra.y + ra.height;
  if (overlap) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "(%.0f,%.0f %.0fx%.0f) and (%.0f,%.0f %.0fx%.0f) overlapping", ra.x, ra.y,
                  ra.width, ra.height, rb.x, rb.y, rb.width, rb.height);
    Fail(line, "expected " + w[2] + " apart from " + w[3] + ", found " + buf);
  }
}

void ScriptRunner::ExpectPref(const ScriptLine& line) {
  const auto& w = line.words;
  const std::string& key = w[2];
  const std::string& want = w[3];
  std::string head = "expected pref " + Quote(key) + " = " + want + ", found ";
  // The stored kind, not the spelling of the wanted word, decides how the two are compared: whole
  // number first, then float, and text as what remains.
  if (!Preferences::HasKey(key)) {
    Fail(line, head + "no such key");
  } else if (HoldsInt(key)) {
    int have = Preferences::GetInt(key);
    int value = 0;
    // The whole word has to be a whole number: "5.0" does not match a stored 5, because from_chars
    // stops at the dot.
    auto [end, ec] = std::from_chars(want.data(), want.data() + want.size(), value);
    if (ec != std::errc{} || end != want.data() + want.size() || value != have)
      Fail(line, head + std::to_string(have) + " (a whole number)");
  } else if (HoldsFloat(key)) {
    float have = Preferences::GetFloat(key);
    double value = 0;
    // The slack is 1e-4 of the wanted value, and 1e-4 flat for values below 1: wanting 2000
    // accepts 0.2 either way, wanting 0.5 accepts 0.0001. An exact test would refuse 0.1, which a
    // float holds only nearly.
    if (!ParseNumber(want, value) || std::fabs(value - have) > 1e-4 * std::max(1.0, std::fabs(value))) {
      char text[64];
      std::snprintf(text, sizeof text, "%g (a number)", have);
      Fail(line, head + text);
    }
  } else {
    std::string have = Preferences::GetString(key);
    if (have != want) Fail(line, head + Quote(have) + " (a text)");
  }
}

void ScriptRunner::ExpectFile(const ScriptLine& line) {
  const auto& w = line.words;
  // The table checks only the number of words for `file`, so the name is tested here. The order of
  // the tests matters: looking on the disk before the writes have ended could miss a picture that
  // is about to appear.
  fs::path name = w[2];
  std::error_code ec;
  // A picture the game saves is written off the main thread: it counts
  // once it is done, whatever the frames in between.
  if (!SafeRelative(name)) Fail(line, "expected a file name inside the data folder, found " + Quote(w[2]));
  else if (env_.finishWrites && !env_.finishWrites(kDefaultWaitFor))
    Fail(line, "expected file " + Quote(w[2]) + ", found pictures still being written after " +
                   std::to_string(static_cast<int>(kDefaultWaitFor)) + " s");
  else if (!fs::is_regular_file(DataFolder::Path() / name, ec))
    Fail(line, "expected file " + Quote(w[2]) + " in " + DataFolder::Path().string() + ", found none");
}

void ScriptRunner::ExpectSame(const ScriptLine& line) {
  const auto& w = line.words;
  const std::string& what = w[1];
  Compare(line, what == "same");
}

void ScriptRunner::ExpectHost(const ScriptLine& line) {
  const auto& w = line.words;
  const std::string& what = w[1];
  // hostcount N NAME [TEXT]: exactly N such commands since the last check.
  const bool counting = what == "hostcount";
  // The count pushes the name back by one word: `expect hostcmd NAME` has it at w[2], `expect
  // hostcount 2 NAME` at w[3].
  const size_t at = counting ? 3 : 2;
  std::string want = w[at] + (w.size() > at + 1 ? " " + Quote(w[at + 1]) : "");
  if (!HostHooks::HasCommandLog()) {
    Fail(line, "expected host command " + want + ", found no host layer recording commands");
    return;
  }
  auto all = HostHooks::Commands();
  // A log that has become shorter than the mark, for instance because another was installed, then
  // simply has nothing new.
  size_t from = std::min(hostSeen_, all.size());
  // Moves on whether or not the check passes, so a command is looked at by one check only. Two
  // hostcmd lines in a row do not both see the same command.
  hostSeen_ = all.size();
  int found = 0;
  for (size_t i = from; i < all.size(); ++i)
    if (all[i].name == w[at] && (w.size() < at + 2 || all[i].text == w[at + 1])) ++found;
  const int expected = counting ? std::stoi(w[2]) : 1;
  // hostcmd is content with one match or more, while hostcount needs the exact number; `hostcount
  // 0 NAME` thus states that no such command came.
  if (counting ? found == expected : found > 0) return;
  std::string seen;
  // Lists whatever arrived, not just the matches, so a wrong name or text in the script can be
  // seen from the message.
  for (size_t i = from; i < all.size(); ++i) seen += (seen.empty() ? "" : ", ") + all[i].name + " " + Quote(all[i].text);
  if (counting)
    Fail(line, "expected host command " + want + " " + std::to_string(expected) + " time(s) since the last check, found " +
                   std::to_string(found) + " among: " + (seen.empty() ? "none" : seen));
  else
    Fail(line, "expected host command " + want + " since the last check, found " + (seen.empty() ? "none" : seen));
}

void ScriptRunner::ExpectOpened(const ScriptLine& line) {
  const auto& w = line.words;
  // opened N PREFIX: exactly N addresses starting with PREFIX since the last check.
  const auto& all = Device::OpenedUrls();
  // Has a mark of its own, apart from that of the host commands, so the two kinds of check do not
  // use up each other's entries.
  size_t from = std::min(urlsSeen_, all.size());
  urlsSeen_ = all.size();
  int found = 0;
  std::string seen;
  for (size_t i = from; i < all.size(); ++i) {
    // Only the beginning has to match, so an address whose end varies still counts, and an empty
    // prefix counts each new address.
    if (all[i].starts_with(w[3])) ++found;
    seen += (seen.empty() ? "" : ", ") + Quote(all[i]);
  }
  if (found != std::stoi(w[2]))
    Fail(line, "expected " + w[2] + " opened address(es) starting with " + Quote(w[3]) + " since the last check, found " +
                   std::to_string(found) + " among: " + (seen.empty() ? "none" : seen));
}

}  // namespace core
