/*
 * Writes small JSON files into a temporary assets folder, builds them into live objects and
 * compares what came out with what the text asked for. A probe component, registered with the
 * engine under the names the files use, holds one field for each kind of value and counts its own
 * waking. Two file-level globals carry that count and the waking results out of the objects, so
 * the fixture resets them before each test. The broken files are loaded through the same calls as
 * the good ones, and must leave an error text and no object. Some tests switch to the real assets
 * folder to check the demo panel and scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/Engine.h"
#include "core/assets/Resources.h"
#include "core/data/DataFile.h"
#include "core/data/Registry.h"
#include "support/demo/DemoPanel.h"
#include "core/scene/Scene.h"
#include "core/scene/SceneObject.h"
#include "core/ui/Button.h"
#include "core/ui/Text.h"
#include "core/util/Log.h"
#include "support/OwnAssets.h"

using namespace core;
namespace fs = std::filesystem;

namespace {

// Kept outside the component so that probes destroyed during a failed load still count. Set to
// zero in SetUp only, so a test with several loads sees their sum.
int g_awakes = 0;
std::vector<std::string> g_seenAtAwake;

// A component with one field of every kind the format knows.
class DataProbe : public Component {
 public:
  static void Describe(TypeBuilder<DataProbe>& t);
  // These initial values double as the format's defaults: a file that gives a probe as {} must
  // leave them as they are. The first test reads several of them back, so changing one here means
  // changing it there.
  int count = 3;
  float speed = 1.5f;
  bool on = false;
  std::string label = "default";
  Color tint{1, 0, 0, 1};
  Vector2 size{10, 20};
  Vector3 offset{1, 2, 3};
  // Filled from path strings in the file. A reference to an object takes what stands at the path;
  // a reference to a component takes the component of that type on the object there.
  Ref<SceneObject> target;
  Ref<DataProbe> other;
  std::vector<Ref<SceneObject>> items;
  std::vector<int> numbers;
  std::string lookFor;  // an object path looked up when it wakes
  std::vector<std::function<void()>> listeners;
  // Not described to the type registry, so a file cannot set it; it moves only when Bump is
  // called, which lets the listener test count calls.
  int bumps = 0;
  void Bump() { ++bumps; }
  std::vector<std::string> said;
  void Say(std::string_view text) { said.emplace_back(text); }

  void Awake() override {
    ++g_awakes;
    // The search result is recorded at the moment of waking, because a look after the load could
    // not tell whether the other object already existed then.
    if (!lookFor.empty()) g_seenAtAwake.push_back(SceneObject::Find(lookFor, true) ? "found" : "missing");
  }
};

// The strings are the keys a file may use for this component, and an unlisted key is refused as an
// unknown field. Methods listed here can be named by a listener as "DataProbe.Bump"; whether a
// method takes a text decides if "arg" is required or refused.
void DataProbe::Describe(TypeBuilder<DataProbe>& t) {
  t.Field("count", &DataProbe::count);
  t.Field("speed", &DataProbe::speed);
  t.Field("on", &DataProbe::on);
  t.Field("label", &DataProbe::label);
  t.Field("tint", &DataProbe::tint);
  t.Field("size", &DataProbe::size);
  t.Field("offset", &DataProbe::offset);
  t.Field("target", &DataProbe::target);
  t.Field("other", &DataProbe::other);
  t.Field("items", &DataProbe::items);
  t.Field("numbers", &DataProbe::numbers);
  t.Field("lookFor", &DataProbe::lookFor);
  t.Field("listeners", &DataProbe::listeners);
  t.Method("Bump", &DataProbe::Bump);
  t.Method("Say", &DataProbe::Say);
}

// An engine with the probe and the format's demo panel.
struct ProbeEngine : Engine {
  // Registration has to come before the first load, since a component name the registry does not
  // know makes the whole file fail.
  ProbeEngine() {
    Types().Add<DataProbe>();
    demo::Register(Types());
  }
};

// Counts by walking down from the roots, so an object that a failed load left anywhere in a tree
// shows up. The walker is a std::function because the lambda has to call itself.
size_t LiveObjects() {
  size_t n = 0;
  std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
    // A destroyed object may still be listed until a frame has run. It is left out together with
    // its whole subtree, so the count can be taken straight after a failed load.
    if (o.IsDestroyed()) return;
    ++n;
    for (size_t i = 0; i < o.ChildCount(); ++i) walk(*o.Child(i));
  };
  SceneObject::ForEachRoot(walk);
  return n;
}

// Files are written to a fresh assets folder of the test's own.
class DataFileTest : public ::testing::Test {
 protected:
  // The process id keeps test programs running at the same time out of each other's folder; the
  // folder is removed first in case an earlier run left files under the same id. The template
  // cache is cleared because tests reuse paths such as UI/T with other contents.
  void SetUp() override {
    root = fs::temp_directory_path() / ("makeover_data_test_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    Resources::SetRoot(root);
    Templates::ClearCache();
    g_awakes = 0;
    g_seenAtAwake.clear();
  }
  void TearDown() override { support::LeaveOwnAssets(root); }
  void Write(const std::string& path, const std::string& text) { support::WriteJson(root, path, text); }
  // The cache goes along with the root: templates are looked up by path, so one read from the
  // temporary folder could otherwise stand in for the real file of the same path.
  void UseRealAssets() {
    Resources::SetRoot(MAKEOVER_ASSETS_DIR);
    Templates::ClearCache();
  }

  // A member, so it exists before SetUp runs and is still there in TearDown. GoogleTest makes a
  // new fixture object for each test, which gives each one a new engine.
  ProbeEngine engine;
  fs::path root;
};

TEST_F(DataFileTest, FieldsOfEveryKindAndDefaultsKept) {
  // Child A is inactive and carries an empty probe, which serves three checks at once: it can be
  // the goal of references, it shows the defaults, and it must not wake.
  Write("UI/All", R"({"root": {"name": "All", "tag": "Probe", "rect": {"sizeDelta": [300, 200], "pivot": [0, 1]},
    "components": [{"DataProbe": {"count": 7, "speed": 2, "on": true, "label": "hi", "tint": "#00FF0080",
                                  "size": [4, 5], "offset": [6, 7], "target": "A/B", "other": "A",
                                  "items": ["", "A", null], "numbers": [1, 2, 3]}}],
    "children": [{"name": "A", "active": false, "transform": {"position": [5, 6], "rotation": 30, "scale": 2},
                  "components": [{"DataProbe": {}}],
                  "children": [{"name": "B"}]}]}})");
  SceneObject* o = Templates::Instantiate("UI/All");
  ASSERT_NE(o, nullptr);
  auto* p = o->GetComponent<DataProbe>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->count, 7);
  EXPECT_FLOAT_EQ(p->speed, 2);
  EXPECT_TRUE(p->on);
  EXPECT_EQ(p->label, "hi");
  EXPECT_FLOAT_EQ(p->tint.g, 1);
  // The last two hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.502. The green pair
  // FF gives exactly 1.
  EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(p->size, Vector2(4, 5));
  // Two numbers are enough for a three-part vector, and the third becomes 0. It does not fall back
  // to the field's default, which would be 3 here.
  EXPECT_EQ(p->offset, Vector3(6, 7, 0));
  EXPECT_EQ(o->tag, "Probe");
  EXPECT_EQ(o->GetTransform().SizeDelta(), Vector2(300, 200));
  EXPECT_EQ(o->GetTransform().Layout().pivot, Vector2(0, 1));

  SceneObject* a = o->Find("A");
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_EQ(a->GetTransform().LocalPosition(), Vector3(5, 6, 0));
  EXPECT_FLOAT_EQ(a->GetTransform().LocalRotation(), 30);
  // A single number for the scale is spread over all three axes.
  EXPECT_EQ(a->GetTransform().LocalScale(), Vector3(2, 2, 2));
  EXPECT_EQ(p->target.Get(), o->Find("A/B"));
  // The path "A" names an object, but the field wants a probe, so the reference leads to the probe
  // found on A.
  EXPECT_EQ(p->other.Get(), a->GetComponent<DataProbe>());
  ASSERT_EQ(p->items.size(), 3u);
  // An empty path means the root itself, which here is also the object carrying the probe. A null
  // entry stays in the list as an empty reference, so the list keeps its length of three and its
  // order.
  EXPECT_EQ(p->items[0].Get(), o);
  EXPECT_EQ(p->items[1].Get(), a);
  EXPECT_EQ(p->items[2].Get(), nullptr);
  EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));

  // Left out: the code's defaults.
  auto* d = a->GetComponent<DataProbe>();
  EXPECT_EQ(d->count, 3);
  EXPECT_FLOAT_EQ(d->speed, 1.5f);
  EXPECT_EQ(d->label, "default");
  EXPECT_EQ(d->tint, (Color{1, 0, 0, 1}));
  EXPECT_EQ(d->size, Vector2(10, 20));
  // Only the active part woke.
  EXPECT_EQ(g_awakes, 1);

  // Reference fields read back as objects (scripts use this).
  const TypeInfo* info = engine.Types().Find("DataProbe");
  std::vector<SceneObject*> seen;
  // The reader appends one object per entry and keeps the empty one as a null pointer, so
  // positions in the result match positions in the field.
  info->FindField("items")->objects(*p, seen);
  EXPECT_EQ(seen, (std::vector<SceneObject*>{o, a, nullptr}));
  seen.clear();
  // For a reference to a component the reader gives the object that carries it, here A. A field
  // that holds no reference, such as count, has no reader at all, which is what the last check
  // tests.
  info->FindField("other")->objects(*p, seen);
  EXPECT_EQ(seen, (std::vector<SceneObject*>{a}));
  EXPECT_FALSE(info->FindField("count")->objects);
}

// Each case must fail as a whole: the caller gets a text saying where the trouble is, the log gets
// one line, and objects built before the trouble was met are gone without having woken.
TEST_F(DataFileTest, BrokenFilesFailWithWhereAndLeaveNothing) {
  // The files are keyed by asset path without the .json ending, and the map may be empty when the
  // point is that nothing is there. Each fragment in mustSay has to occur somewhere in the error;
  // their order is not checked.
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;
    std::string load;  // template path, or "scene:Name"
    std::vector<std::string> mustSay;
  };
  // A sound sibling put ahead of the broken part in some cases. It gives the loader something
  // valid to handle first, so the checks can tell whether a late failure also takes back the good
  // objects.
  const std::string good = R"({"name": "Ok", "components": [{"DataProbe": {}}]})";
  // Object paths in the messages start at the file's root, as in /T/B for child B of T. With
  // nested templates the places are chained from the outside in: outer file, object in it,
  // template name, inner file, object in that one, then the field and what was expected.
  std::vector<Case> cases = {
      {"bad JSON", {{"UI/T", R"({"root": {"name": "T",}})"}}, "UI/T", {"UI/T.json", "not valid JSON", "line 1"}},
      {"unknown component type",
       {{"UI/T", R"({"root": {"name": "T", "children": [{"name": "B", "components": [{"Nope": {}}]}]}})"}},
       "UI/T",
       {"UI/T.json", "/T/B", "unknown component type \"Nope\""}},
      {"unknown field",
       {{"UI/T", R"({"root": {"name": "T", "components": [{"DataProbe": {"cuont": 1}}]}})"}},
       "UI/T",
       {"UI/T.json", "/T", "DataProbe.cuont", "unknown field"}},
      {"wrong field type",
       {{"UI/T", R"({"root": {"name": "T", "children": [)" + good +
                     R"(, {"name": "B", "components": [{"DataProbe": {"count": "three"}}]}]}})"}},
       "UI/T",
       {"UI/T.json", "/T/B", "DataProbe.count", "expected a number"}},
      {"wrong type inside a list",
       {{"UI/T", R"({"root": {"name": "T", "components": [{"DataProbe": {"numbers": [1, "x"]}}]}})"}},
       "UI/T",
       {"DataProbe.numbers[1]", "expected a number"}},
      {"reference to a missing path",
       {{"UI/T", R"({"root": {"name": "T", "children": [)" + good +
                     R"(], "components": [{"DataProbe": {"target": "Ok/Gone"}}]}})"}},
       "UI/T",
       {"UI/T.json", "/T", "DataProbe.target", "no object at \"Ok/Gone\""}},
      {"reference to an object without that component",
       {{"UI/T", R"({"root": {"name": "T", "children": [{"name": "Bare"}],
                      "components": [{"DataProbe": {"other": "Bare"}}]}})"}},
       "UI/T",
       {"UI/T.json", "DataProbe.other", "\"Bare\"", "no component"}},
      {"template cycle",
       {{"UI/A", R"({"root": {"name": "A", "children": [{"name": "b", "template": "UI/B"}]}})"},
        {"UI/B", R"({"root": {"name": "B", "children": [{"template": "UI/A"}]}})"}},
       "UI/A",
       {"UI/A.json", "/A/b", "template cycle: UI/A -> UI/B -> UI/A"}},
      {"missing nested template",
       {{"UI/T", R"({"root": {"name": "T", "children": [{"template": "UI/Gone"}]}})"}},
       "UI/T",
       {"UI/T.json", "UI/Gone.json", "no such file"}},
      {"error inside a nested template names both files",
       {{"UI/T", R"({"root": {"name": "T", "children": [{"name": "In", "template": "UI/Inner"}]}})"},
        {"UI/Inner", R"({"root": {"name": "Inner", "components": [{"DataProbe": {"on": 1}}]}})"}},
       "UI/T",
       {"UI/T.json: /T/In: template UI/Inner: UI/Inner.json: /Inner: DataProbe.on: expected true or false"}},
      {"override of a missing object",
       {{"UI/T", R"({"root": {"name": "T", "children": [{"template": "UI/Inner", "overrides": {"Nope": {"DataProbe": {}}}}]}})"},
        {"UI/Inner", R"({"root": {"name": "Inner", "components": [{"DataProbe": {}}]}})"}},
       "UI/T",
       {"UI/T.json", "/T/Inner", "overrides", "\"Nope\""}},
      {"override naming an object with a slash",
       {{"UI/T", R"({"root": {"name": "T", "children": [{"template": "UI/Inner", "overrides": {"": {"name": "a/b"}}}]}})"},
        {"UI/Inner", R"({"root": {"name": "Inner"}})"}},
       "UI/T",
       {"UI/T.json", "/T/Inner (overrides \"\")", "\"name\" must be"}},
      {"override with an unknown rect key",
       {{"UI/T", R"({"root": {"name": "T", "children": [{"template": "UI/Inner", "overrides": {"": {"rect": {"size": [1, 2]}}}}]}})"},
        {"UI/Inner", R"({"root": {"name": "Inner"}})"}},
       "UI/T",
       {"UI/T.json", "/T/Inner (overrides \"\")", "rect: unknown key \"size\""}},
      {"listener calling an unknown method",
       {{"UI/T", R"({"root": {"name": "T", "components": [{"DataProbe": {"listeners": [{"object": "", "call": "DataProbe.Jump"}]}}]}})"}},
       "UI/T",
       {"UI/T.json", "DataProbe.listeners[0]", "no callable method \"Jump\""}},
      {"listener giving a text to a method without one",
       {{"UI/T", R"({"root": {"name": "T", "components": [{"DataProbe": {"listeners": [{"object": "", "call": "DataProbe.Bump", "arg": "x"}]}}]}})"}},
       "UI/T",
       {"DataProbe.listeners[0]", "DataProbe.Bump takes no \"arg\""}},
      {"listener without the text its method needs",
       {{"UI/T", R"({"root": {"name": "T", "components": [{"DataProbe": {"listeners": [{"object": "", "call": "DataProbe.Say"}]}}]}})"}},
       "UI/T",
       {"DataProbe.listeners[0]", "DataProbe.Say needs a text \"arg\""}},
      {"path escaping the assets folder", {}, "../etc/passwd", {"no such file"}},
      {"scene: second root refers to nothing",
       {{"scenes/S", R"({"objects": [{"name": "R1", "components": [{"DataProbe": {}}]},
                                     {"name": "R2", "components": [{"DataProbe": {"target": "R1/x"}}]}]})"}},
       "scene:S",
       {"scenes/S.json", "/R2", "DataProbe.target", "no object at \"R1/x\""}},
      {"scene: template file given as a scene", {{"scenes/S", R"({"root": {"name": "X"}})"}}, "scene:S",
       {"scenes/S.json", "unknown key \"root\""}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // UI/Inner and UI/T have different text from case to case, so a cached file from the case
    // before would hide the one just written.
    Templates::ClearCache();
    for (auto& [path, text] : c.files) Write(path, text);
    LogCapture log;
    std::string error;
    bool ok;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. Cutting off the six characters of "scene:" turns "scene:S" into "S", which the builder
    // looks for as scenes/S.json.
    if (c.load.rfind("scene:", 0) == 0) ok = SceneFiles::Build(c.load.substr(6), Scenes::Active(), &error);
    else ok = Templates::Instantiate(c.load, nullptr, &error) != nullptr;
    EXPECT_FALSE(ok);
    for (auto& part : c.mustSay) EXPECT_NE(error.find(part), std::string::npos) << error;
    // One line in the log, nothing alive, nothing woke.
    EXPECT_EQ(std::count(log.Text().begin(), log.Text().end(), '\n'), 1) << log.Text();
    EXPECT_EQ(LiveObjects(), 0u);
    // The counter is not reset inside the loop, so a single probe waking in one case would also
    // fail this check in the cases after it.
    EXPECT_EQ(g_awakes, 0);
    // The list of roots is looked at only after a frame, since destroyed objects may still be in
    // it before; LiveObjects skips those by itself.
    engine.Frame();
    EXPECT_TRUE(Scenes::Active().Roots().empty());
    // Files of one case must not be there for the next. The cases about missing files depend on an
    // empty folder.
    fs::remove_all(root);
    fs::create_directories(root);
  }
}

TEST_F(DataFileTest, SceneSetListenersCallRegisteredMethods) {
  // An entry names an object by path, where empty means the root, and a method by component type
  // and name. Loading turns each entry into a function without arguments, with the text for Say
  // already bound in.
  Write("UI/L", R"({"root": {"name": "L", "children": [{"name": "Target", "components": [{"DataProbe": {}}]}],
      "components": [{"DataProbe": {"listeners": [{"object": "Target", "call": "DataProbe.Bump"},
                                                  {"object": "", "call": "DataProbe.Bump"},
                                                  {"object": "Target", "call": "DataProbe.Say", "arg": "Gems"}]}}]}})");
  SceneObject* o = Templates::Instantiate("UI/L");
  ASSERT_NE(o, nullptr);
  auto* self = o->GetComponent<DataProbe>();
  auto* target = o->Find("Target")->GetComponent<DataProbe>();
  ASSERT_EQ(self->listeners.size(), 3u);
  // One pass bumps the target once, bumps the root's own probe once, and says "Gems" on the
  // target.
  for (auto& fn : self->listeners) fn();
  EXPECT_EQ(target->bumps, 1);
  EXPECT_EQ(self->bumps, 1);
  EXPECT_EQ(target->said, (std::vector<std::string>{"Gems"}));  // a method with one text
  // Once the target is gone its listener does nothing.
  SceneObject::Destroy(o->Find("Target"));
  // The frame lets the destruction finish before the listeners are called again. From here on only
  // self is read, because target points into the destroyed object; self goes from 1 bump to 2.
  engine.Frame();
  for (auto& fn : self->listeners) fn();
  EXPECT_EQ(self->bumps, 2);
}

TEST_F(DataFileTest, DemoTemplateCopiesAreIndependent) {
  UseRealAssets();
  SceneObject* parent = SceneObject::Create("Parent");
  // The parent stands away from the origin on purpose: a copy that kept its world position instead
  // of its local one would show an offset in the anchored position checked below.
  parent->GetTransform().SetLocalPosition({500, 700, 0});
  SceneObject* a = Templates::Instantiate("UI/DemoPanel", parent);
  SceneObject* b = Templates::Instantiate("UI/DemoPanel", parent);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  auto* pa = a->GetComponent<demo::DemoPanel>();
  auto* pb = b->GetComponent<demo::DemoPanel>();
  ASSERT_TRUE(pa && pb);
  // Each copy's references point into that copy.
  EXPECT_EQ(&pa->button->Object(), a->Find("Button"));
  EXPECT_EQ(&pb->button->Object(), b->Find("Button"));
  EXPECT_EQ(pa->label->text, "Hello");
  // The nested button template got the panel's caption.
  EXPECT_EQ(a->Find("Button/Caption")->GetComponent<Text>()->text, "Tap me");
  // Placed under the parent, the copy keeps its own local layout.
  EXPECT_EQ(a->Parent(), parent);
  EXPECT_EQ(a->GetTransform().SizeDelta(), Vector2(860, 720));
  EXPECT_EQ(a->GetTransform().AnchoredPosition(), Vector2(0, 0));

  engine.Frame();
  // Two presses on one panel must show in that panel's label alone, which proves that neither the
  // counter nor the listener is shared between copies.
  pa->button->Press();
  pa->button->Press();
  EXPECT_EQ(pa->label->text, "Tapped 2");
  EXPECT_EQ(pb->label->text, "Hello");
  // The rename is made on a live object. The other copy must still find its Label by the old name,
  // and so must the third one made afterwards.
  a->Find("Label")->name = "Renamed";
  EXPECT_NE(b->Find("Label"), nullptr);
  // A third copy comes from the cached file and is fresh.
  SceneObject* c = Templates::Instantiate("UI/DemoPanel");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetComponent<demo::DemoPanel>()->taps, 0);
  EXPECT_EQ(c->Find("Label")->GetComponent<Text>()->text, "Hello");
}

TEST_F(DataFileTest, DemoSceneListAndScene) {
  UseRealAssets();
  ASSERT_TRUE(SceneFiles::LoadSceneList());
  ASSERT_FALSE(Scenes::SceneList().empty());
  // A scene is asked for by name alone, so the provider that finds scenes in files has to be in
  // place before the load is requested.
  SceneFiles::InstallProvider();
  // The demo scene is not in the game's list: loaded by name it has no position.
  Scenes::LoadScene("Demo");
  engine.Frame();
  EXPECT_EQ(Scenes::Active().name, "Demo");
  // A scene in the list gets its position there, counted from 0; one that is not listed gets -1
  // and can still be loaded.
  EXPECT_EQ(Scenes::Active().buildIndex, -1);
  SceneObject* label = Scenes::Active().Find("Canvas/DemoPanel/Label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetComponent<Text>()->text, "Hello");
}

TEST_F(DataFileTest, EverythingExistsBeforeAnythingWakes) {
  // The two probes look for each other's branch across the file. First comes before Second, so if
  // it woke as soon as it was built, /Second/Deep would not be there yet and the record would say
  // "missing".
  Write("scenes/Order", R"({"objects": [
      {"name": "First", "components": [{"DataProbe": {"lookFor": "/Second/Deep"}}]},
      {"name": "Second", "children": [{"name": "Deep", "components": [{"DataProbe": {"lookFor": "/First"}}]}]}]})");
  ASSERT_TRUE(SceneFiles::Build("Order", Scenes::Active()));
  EXPECT_EQ(g_seenAtAwake, (std::vector<std::string>{"found", "found"}));
}

TEST_F(DataFileTest, NestedTemplatesOverridesAndReferencesIntoCopies) {
  Write("UI/Leaf", R"({"root": {"name": "Leaf", "rect": {"sizeDelta": [50, 60], "anchoredPosition": [25, 35]},
      "components": [{"DataProbe": {"label": "leaf", "target": "Tip"}}], "children": [{"name": "Tip"}]}})");
  // A template whose root is a copy of another, renamed and retuned.
  Write("UI/Branch", R"({"root": {"template": "UI/Leaf", "name": "Branch", "overrides": {"": {"DataProbe": {"count": 9}}}}})");
  // Left is three files deep: Tree places a Branch, which is itself a Leaf with another name and
  // count. The rect given at that place names only the position, so the size still comes from
  // Leaf.
  Write("UI/Tree", R"({"root": {"name": "Tree", "components": [{"DataProbe": {"target": "Left/Tip", "other": "Right"}}],
      "children": [{"template": "UI/Branch", "name": "Left", "rect": {"anchoredPosition": [10, 0]}},
                   {"template": "UI/Leaf", "name": "Right", "active": false,
                    "overrides": {"": {"DataProbe": {"label": "right", "target": "Left"}}}}]}})");
  SceneObject* tree = Templates::Instantiate("UI/Tree");
  ASSERT_NE(tree, nullptr);
  SceneObject* left = tree->Find("Left");
  SceneObject* right = tree->Find("Right");
  ASSERT_TRUE(left && right);
  auto* lp = left->GetComponent<DataProbe>();
  auto* rp = right->GetComponent<DataProbe>();
  // The count comes from Branch and the label from Leaf, so an override in the middle file changes
  // its own field and lets the others through.
  EXPECT_EQ(lp->count, 9);
  EXPECT_EQ(lp->label, "leaf");
  EXPECT_EQ(lp->target.Get(), left->Find("Tip"));  // the inner file's own reference
  EXPECT_EQ(left->GetTransform().SizeDelta(), Vector2(50, 60));
  EXPECT_EQ(left->GetTransform().AnchoredPosition(), Vector2(10, 0));
  EXPECT_FALSE(right->ActiveSelf());
  EXPECT_EQ(rp->label, "right");
  EXPECT_EQ(rp->target.Get(), left);  // an override's reference belongs to the outer file
  auto* tp = tree->GetComponent<DataProbe>();
  // Tip is written only in the Leaf file, yet Tree can refer to it, by way of the name Left it
  // gave the copy. Paths are therefore resolved against the finished tree, not against the text of
  // one file.
  EXPECT_EQ(tp->target.Get(), left->Find("Tip"));
  EXPECT_EQ(tp->other.Get(), rp);

  // Under a moved parent a copy keeps its own local layout.
  SceneObject* holder = SceneObject::Create("Holder");
  holder->GetTransform().SetLocalPosition({100, 200, 0});
  SceneObject* leaf = Templates::Instantiate("UI/Leaf", holder);
  ASSERT_NE(leaf, nullptr);
  EXPECT_EQ(leaf->Parent(), holder);
  EXPECT_EQ(leaf->GetTransform().AnchoredPosition(), Vector2(25, 35));
  // The world position is the holder's plus the leaf's own: 100 + 25 and 200 + 35.
  EXPECT_EQ(leaf->GetTransform().Position(), Vector3(125, 235, 0));

  // A copy of a copy comes fresh from the template file (the Branch copy
  // is a Leaf made over) with the original's placement and active state;
  // what changed on the original since stays with it.
  right->GetTransform().SetLocalRotation(30);
  rp->count = 77;
  SceneObject* again = Templates::Copy(*right, holder);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Parent(), holder);
  EXPECT_EQ(again->templatePath, "UI/Leaf");
  EXPECT_FALSE(again->ActiveSelf());
  EXPECT_EQ(again->GetTransform().AnchoredPosition(), right->GetTransform().AnchoredPosition());
  EXPECT_EQ(again->GetTransform().LocalRotation(), 30);
  auto* ap = again->GetComponent<DataProbe>();
  // Neither 77 nor anything else from the original's probe: Leaf gives no count, so the default 3
  // is back.
  EXPECT_EQ(ap->count, 3);
  // Tree's override had pointed this reference at Left. The copy is made from Leaf alone, so the
  // reference leads to the copy's own Tip again.
  EXPECT_EQ(ap->target.Get(), again->Find("Tip"));
  SceneObject* branch = Templates::Copy(*left, nullptr);
  ASSERT_NE(branch, nullptr);
  EXPECT_EQ(branch->GetComponent<DataProbe>()->count, 9);  // the Branch file's own override
  EXPECT_EQ(branch->GetTransform().AnchoredPosition(), Vector2(10, 0));
  LogCapture log;
  // Holder was made in code and has no template to be made from again, so the copy is refused with
  // a null result and a log line.
  EXPECT_EQ(Templates::Copy(*holder, nullptr), nullptr);
  EXPECT_TRUE(log.Contains("not a copy of a template"));
}

// One dialog, two panels: each copy renames, moves and retunes objects deep
// inside it, always named by their paths in the template.
TEST_F(DataFileTest, OverridesRenameAndPlaceObjectsInsideTheCopy) {
  Write("UI/Dialog", R"({"root": {"name": "Dialog", "children": [{"name": "Form", "children": [
      {"name": "Picture", "rect": {"anchoredPosition": [0, 150], "sizeDelta": [300, 300]}},
      {"name": "actionBtn", "components": [{"DataProbe": {"label": "template"}}],
       "children": [{"name": "Label", "components": [{"DataProbe": {}}]}]}]}]}})");
  // Two kinds of path meet here. Override keys use the template's names, so Label is still reached
  // through actionBtn although the entry before renames that object. References use the names
  // after renaming, so the probe on the root says nextBtn.
  Write("UI/Win", R"({"root": {"template": "UI/Dialog", "name": "Win",
      "components": [{"DataProbe": {"target": "Form/nextBtn", "other": "Form/nextBtn/Label"}}],
      "overrides": {"Form/Picture": {"rect": {"sizeDelta": [360, 380]}},
                    "Form/actionBtn": {"name": "nextBtn", "DataProbe": {"count": 5}},
                    "Form/actionBtn/Label": {"DataProbe": {"label": "Next", "target": "Form/Picture"}}}}})");
  SceneObject* win = Templates::Instantiate("UI/Win");
  ASSERT_NE(win, nullptr);
  SceneObject* next = win->Find("Form/nextBtn");
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(win->Find("Form/actionBtn"), nullptr);
  EXPECT_EQ(next->GetComponent<DataProbe>()->count, 5);
  EXPECT_EQ(next->GetComponent<DataProbe>()->label, "template");  // fields not given stay
  auto* label = next->Find("Label")->GetComponent<DataProbe>();
  EXPECT_EQ(label->label, "Next");
  // The override sits on Label, deep in the tree, but its path "Form/Picture" is followed from the
  // root of the file that wrote it, which is Win.
  EXPECT_EQ(label->target.Get(), win->Find("Form/Picture"));
  auto* probe = win->GetComponent<DataProbe>();
  EXPECT_EQ(probe->target.Get(), next);
  EXPECT_EQ(probe->other.Get(), label);
  const Transform& picture = win->Find("Form/Picture")->GetTransform();
  EXPECT_EQ(picture.SizeDelta(), Vector2(360, 380));
  EXPECT_EQ(picture.AnchoredPosition(), Vector2(0, 150));  // keys not given stay

  // The template itself is untouched by what a copy changed.
  SceneObject* plain = Templates::Instantiate("UI/Dialog");
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(plain->Find("Form/actionBtn"), nullptr);
  EXPECT_EQ(plain->Find("Form/Picture")->GetTransform().SizeDelta(), Vector2(300, 300));
}

TEST_F(DataFileTest, AsyncLoadReportsProgressThenLoadsAndSurvivorsStay) {
  Write("scenes/list", R"({"scenes": ["One", "Two"]})");
  Write("scenes/One", R"({"objects": [{"name": "InOne"}]})");
  Write("scenes/Two", R"({"objects": [{"name": "InTwo", "components": [{"DataProbe": {}}]}]})");
  ASSERT_TRUE(SceneFiles::LoadSceneList());
  SceneFiles::InstallProvider();
  Scenes::LoadScene("One");
  engine.Frame();
  ASSERT_NE(Scenes::Active().Find("InOne"), nullptr);
  // Created while One is active and marked to outlive it, so it has to turn up among the survivors
  // once Two has replaced One.
  SceneObject* keeper = SceneObject::Create("Keeper");
  keeper->DontDestroyOnLoad();

  std::vector<std::string> loaded;
  // The token must stay in a variable, because the handler is dropped when its token goes.
  // Subscribing after One has loaded keeps One out of the record.
  auto sub = Scenes::SceneLoaded().Subscribe([&](Scene& s) { loaded.push_back(s.name); });
  auto op = Scenes::LoadSceneAsync("Two");
  std::vector<float> progress;
  // The limit of 30 frames turns a load that never ends into a failed check instead of an endless
  // loop. Progress is read after each frame, so the last value is that of the frame in which the
  // load finished.
  for (int i = 0; i < 30 && !op->IsDone(); ++i) {
    engine.Frame();
    progress.push_back(op->Progress());
  }
  ASSERT_TRUE(op->IsDone());
  ASSERT_GE(progress.size(), 3u);
  // Strictly rising: a frame that repeats the value before it fails too. At least three values are
  // required above, so a load done in one jump does not pass.
  for (size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Two"}));
  EXPECT_EQ(Scenes::Active().buildIndex, 1);
  EXPECT_NE(Scenes::Active().Find("InTwo"), nullptr);
  EXPECT_EQ(Scenes::Active().Find("InOne"), nullptr);
  EXPECT_FALSE(keeper->IsDestroyed());
  EXPECT_EQ(Scenes::Survivors().Find("Keeper"), keeper);
  // Only Two contains a probe, so one waking in total means the scene was built and woken once.
  EXPECT_EQ(g_awakes, 1);

  // Held, a load waits at 0.9 with the old scene in place until allowed.
  auto held = Scenes::LoadSceneAsync("One");
  // Set before any frame runs, so the load has no chance to switch scenes first. The 40 frames
  // that follow are more than the 30 the load before was allowed.
  held->AllowSceneActivation(false);
  engine.RunFrames(40);
  EXPECT_FALSE(held->IsDone());
  EXPECT_FLOAT_EQ(held->Progress(), 0.9f);
  EXPECT_EQ(Scenes::Active().name, "Two");
  held->AllowSceneActivation(true);
  engine.Frame();
  EXPECT_TRUE(held->IsDone());
  EXPECT_EQ(Scenes::Active().name, "One");
}

TEST_F(DataFileTest, BrokenSceneListIsRefused) {
  // A list is set beforehand so that a refusal can be told from a list that was emptied or partly
  // replaced.
  Scenes::SetSceneList({"Kept"});
  // In turn: no scenes at all, a name that leads out of the folder, the same name twice, and text
  // that is not complete JSON. The duplicate case has a usable first entry, which must not be
  // taken over either.
  for (const char* text : {R"({"scenes": []})", R"({"scenes": ["../x"]})", R"({"scenes": ["A", "A"]})", "[1"}) {
    SCOPED_TRACE(text);
    Write("scenes/list", text);
    LogCapture log;
    std::string error;
    EXPECT_FALSE(SceneFiles::LoadSceneList("scenes/list", &error));
    EXPECT_NE(error.find("scenes/list.json"), std::string::npos) << error;
    EXPECT_EQ(Scenes::SceneList(), (std::vector<std::string>{"Kept"}));
  }
}

}  // namespace
