/*
 * Checks the order in which the scene system calls component hooks, and how references, lookups,
 * scene loads, reparenting and rectangle layout behave. Recorder components push "name.hook"
 * strings through the global g_log into the fixture's log; Joined() turns that log into one string
 * to compare and empties it. Scene tests build objects through static SceneObject calls and then
 * step Engine::Frame(), where starts, updates and scene loads show up. The fixture holds an Engine
 * for this, and the lifecycle table makes a new one per case.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/platform/Platform.h"
#include "core/scene/SceneObject.h"

using namespace core;

namespace {

// Not owned: points at the running fixture's log and is null between tests, when Note() drops what
// it is given.
std::vector<std::string>* g_log = nullptr;

// Records every hook as "<name>.<hook>".
class Recorder : public Component {
 public:
  explicit Recorder(std::string n) : n_(std::move(n)) {}
  void Awake() override { Note("awake"); }
  void OnEnable() override { Note("enable"); }
  void Start() override { Note("start"); }
  // The hook is logged before the callback runs, so whatever the callback sets off appears after
  // this component's own update entry.
  void Update() override { Note("update"); if (onUpdate) onUpdate(); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
  std::function<void()> onUpdate;

 private:
  void Note(const char* hook) { if (g_log) g_log->push_back(n_ + "." + hook); }
  std::string n_;
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log = &log; }
  // Runs before the members are destroyed. log is declared after engine and so goes first; a hook
  // fired while the engine shuts down must already find g_log null.
  void TearDown() override { g_log = nullptr; }
  // Empties the log as well as joining it, so a second call returns just what was recorded since
  // the first: {"a.awake", "a.enable"} gives "a.awake a.enable", then "".
  std::string Joined() {
    std::string s;
    for (auto& l : log) s += (s.empty() ? "" : " ") + l;
    log.clear();
    return s;
  }
  Engine engine;
  std::vector<std::string> log;
};

TEST_F(SceneTest, LifecycleScenarios) {
  struct Case {
    const char* name;
    std::function<void(Engine&)> run;
    const char* expected;
  };
  std::vector<Case> cases = {
      {"active object: awake+enable at once, start before first update",
       [](Engine& e) {
         auto* o = SceneObject::Create("o");
         o->AddComponent<Recorder>("a");
         e.Frame();
         e.Frame();
       },
       "a.awake a.enable a.start a.update a.update"},
      {"created inactive wakes only when activated",
       [](Engine& e) {
         auto* o = SceneObject::Create("o", nullptr, false);
         o->AddComponent<Recorder>("a");
         e.Frame();
         // The frame before this leaves the log empty. Activation brings awake and enable, the
         // next frame start and update.
         o->SetActive(true);
         e.Frame();
       },
       "a.awake a.enable a.start a.update"},
      {"deactivating the parent disables the child; reactivating enables without a second awake or start",
       [](Engine& e) {
         auto* p = SceneObject::Create("p");
         auto* c = SceneObject::Create("c", p);
         c->AddComponent<Recorder>("c");
         e.Frame();
         p->SetActive(false);
         e.Frame();
         p->SetActive(true);
         e.Frame();
       },
       "c.awake c.enable c.start c.update c.disable c.enable c.update"},
      {"an inactive child stays asleep when its parent activates",
       [](Engine& e) {
         auto* p = SceneObject::Create("p", nullptr, false);
         // The child has an active flag of its own, which stays false when the parent's turns
         // true, so no hook is expected.
         auto* c = SceneObject::Create("c", p, false);
         c->AddComponent<Recorder>("c");
         p->SetActive(true);
         e.Frame();
       },
       ""},
      {"destroy during update: the rest of the frame skips it, hooks run at frame end",
       [](Engine& e) {
         auto* a = SceneObject::Create("a");
         auto* b = SceneObject::Create("b");
         auto* ra = a->AddComponent<Recorder>("a");
         b->AddComponent<Recorder>("b");
         e.Frame();
         // Holds a Ref because this callback runs again in the third frame, when b's memory is
         // gone; a raw pointer would dangle, while Get() then gives null. In the second frame a
         // updates before b, so b.update is missing there and b.disable b.destroy follow.
         ra->onUpdate = [b = Ref<SceneObject>(b)] { SceneObject::Destroy(b.Get()); };
         e.Frame();
         e.Frame();
       },
       "a.awake a.enable b.awake b.enable a.start b.start a.update b.update a.update b.disable b.destroy "
       "a.update"},
      {"destroying the parent destroys the children, children first",
       [](Engine& e) {
         auto* p = SceneObject::Create("p");
         auto* c = SceneObject::Create("c", p);
         p->AddComponent<Recorder>("p");
         c->AddComponent<Recorder>("c");
         // No frame has run yet, so the expected log has no start or update, but both objects are
         // awake and therefore get disable and destroy.
         SceneObject::Destroy(p);
         e.Frame();
       },
       "p.awake p.enable c.awake c.enable c.disable c.destroy p.disable p.destroy"},
      {"a disabled component is not updated and not started",
       [](Engine& e) {
         auto* o = SceneObject::Create("o");
         auto* r = o->AddComponent<Recorder>("a");
         // Disabling before the first frame holds back start, not awake or enable, which have
         // already run. Start comes in the first frame that finds the component enabled.
         r->SetEnabled(false);
         e.Frame();
         r->SetEnabled(true);
         e.Frame();
       },
       "a.awake a.enable a.disable a.enable a.start a.update"},
      {"never-activated objects get no destroy hook",
       [](Engine& e) {
         auto* o = SceneObject::Create("o", nullptr, false);
         o->AddComponent<Recorder>("a");
         SceneObject::Destroy(o);
         e.Frame();
       },
       ""},
  };
  for (auto& c : cases) {
    Engine fresh;
    // The previous round's engine was destroyed after Joined() had emptied the log, with g_log
    // still set, so hooks run by that shutdown could be left here.
    log.clear();
    c.run(fresh);
    EXPECT_EQ(Joined(), c.expected) << c.name;
  }
}

TEST_F(SceneTest, RefsReadEmptyAfterDestroy) {
  auto* o = SceneObject::Create("o");
  auto* c = SceneObject::Create("child", o);
  auto* r = c->AddComponent<Recorder>("r");
  Ref<Recorder> ref(r);
  Ref<SceneObject> objRef(c);
  EXPECT_EQ(ref.Get(), r);
  // Destroys the parent, while both references point into its child: the emptying has to reach the
  // whole subtree at once.
  SceneObject::Destroy(o);
  // Empty at once, before the memory goes at frame end.
  EXPECT_FALSE(ref);
  EXPECT_FALSE(objRef);
  engine.Frame();
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(SceneObject::Find("o", true), nullptr);
}

// A dead Ref used as if alive stops a debug build with the reason; the
// sanitizer suite is one.
TEST(RefDeathTest, UsingADeadOrEmptyRefStopsADebugBuild) {
#ifdef NDEBUG
  GTEST_SKIP() << "assertions are off in this build";
#else
  // The threadsafe style runs the death test in a freshly executed process instead of continuing
  // from a bare fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Thing : Trackable {
    int value = 1;
  };
  auto thing = std::make_unique<Thing>();
  Ref<Thing> ref(thing.get());
  EXPECT_EQ(ref->value, 1);
  // The Ref remembers that it once had a target, so its message says "destroyed", unlike that of a
  // default-built Ref below.
  thing.reset();
  EXPECT_DEATH((void)ref->value, "destroyed");
  EXPECT_DEATH((void)(*Ref<Thing>()).value, "empty Ref");
#endif
}

TEST_F(SceneTest, FindByNamePathTagAndType) {
  auto* canvas = SceneObject::Create("Canvas");
  auto* panel = SceneObject::Create("MainPanel", canvas);
  auto* btn = SceneObject::Create("playBtn", panel);
  btn->tag = "Player";
  btn->AddComponent<Recorder>("r");
  EXPECT_EQ(SceneObject::Find("/Canvas/MainPanel/playBtn", true), btn);
  EXPECT_EQ(SceneObject::Find("playBtn", true), btn);
  EXPECT_EQ(canvas->Find("MainPanel/playBtn"), btn);
  EXPECT_EQ(btn->Path(), "/Canvas/MainPanel/playBtn");
  EXPECT_EQ(SceneObject::FindWithTag("Player"), btn);
  EXPECT_EQ(SceneObject::FindObjectOfType<Recorder>(), btn->GetComponent<Recorder>());
  EXPECT_EQ(btn->GetComponent<Recorder>()->TypeName(), "Recorder");
  // Deactivating the panel hides the Recorder two levels down from the plain type search; passing
  // true includes inactive objects.
  panel->SetActive(false);
  EXPECT_EQ(SceneObject::FindObjectOfType<Recorder>(), nullptr);
  EXPECT_NE(SceneObject::FindObjectOfType<Recorder>(true), nullptr);
  // No frame runs before the next check: a destroyed object must drop out of lookups immediately.
  SceneObject::Destroy(btn);
  EXPECT_EQ(canvas->Find("MainPanel/playBtn"), nullptr);
}

TEST_F(SceneTest, SurvivorsOutliveSceneLoads) {
  // Builds the requested scene's content on demand. The root's name is derived from the scene's,
  // so "Menu" gives "Menu-root".
  Scenes::SetProvider([](std::string_view name, Scene&) {
    SceneObject::Create(std::string(name) + "-root");
    return true;
  });
  auto* keep = SceneObject::Create("keep");
  keep->DontDestroyOnLoad();
  SceneObject::Create("gone");
  Scenes::LoadScene("Menu");
  engine.Frame();
  EXPECT_EQ(Scenes::Active().name, "Menu");
  EXPECT_NE(SceneObject::Find("keep", true), nullptr);
  EXPECT_NE(SceneObject::Find("Menu-root", true), nullptr);
  EXPECT_EQ(SceneObject::Find("gone", true), nullptr);
}

// A scene built in a frame is not drawn in it: its components start in the
// next frame, and that frame shows what their start steps left.
TEST_F(SceneTest, ANewSceneIsFirstDrawnAfterItsComponentsStarted) {
  struct Watch : NullPlatform {
    std::vector<bool> renders;  // sceneStarting of each Render
    void Render(bool sceneStarting) override { renders.push_back(sceneStarting); }
  };
  auto watch = std::make_unique<Watch>();
  // Ownership moves to the engine below; this plain pointer is kept to read the records
  // afterwards.
  Watch* w = watch.get();
  engine.SetPlatform(std::move(watch));
  Scenes::SetProvider([](std::string_view name, Scene&) {
    SceneObject::Create(std::string(name))->AddComponent<Recorder>(std::string(name));
    return true;
  });
  engine.Frame();
  Scenes::LoadScene("Menu");
  engine.Frame();
  EXPECT_EQ(Joined(), "Menu.awake Menu.enable");
  engine.Frame();
  EXPECT_EQ(Joined(), "Menu.start Menu.update");
  engine.Frame();
  // One entry per frame: nothing loading, Menu built, Menu's components started, an ordinary
  // frame. Only the second passes true.
  EXPECT_EQ(w->renders, (std::vector<bool>{false, true, false, false}));
}

TEST_F(SceneTest, ReparentingKeepsLocalLayoutOrWorldPosition) {
  auto* a = SceneObject::Create("a");
  a->GetTransform().SetLocalPosition({100, 0, 0});
  auto* b = SceneObject::Create("b");
  b->GetTransform().SetLocalPosition({10, 20, 0});
  b->SetParent(a);
  EXPECT_EQ(b->GetTransform().Position(), Vector3(110, 20, 0));
  // With true the world position is kept, so b stays at (110, 20, 0) without a's offset of 100;
  // the plain call above kept the local (10, 20, 0) instead.
  b->SetParent(nullptr, true);
  EXPECT_EQ(b->GetTransform().Position(), Vector3(110, 20, 0));
  // No cycles.
  a->SetParent(b);
  // a is already under b, so this call must change nothing.
  b->SetParent(a);
  EXPECT_EQ(a->Parent(), b);
  EXPECT_EQ(b->Parent(), nullptr);
}

TEST_F(SceneTest, LayoutRectAnchorsAndPivot) {
  auto* root = SceneObject::Create("Canvas");
  root->GetTransform().SetRootRectSize({1080, 1920});
  auto* child = SceneObject::Create("c", root);
  LayoutRect l;
  l.anchorMin = {0, 0};
  l.anchorMax = {1, 0};   // stretch along the bottom
  l.pivot = {0.5f, 0};
  // The size is added to the anchor span: width 1080 * (1 - 0) - 80 = 1000, height 1920 * 0 + 200
  // = 200.
  l.sizeDelta = {-80, 200};
  l.anchoredPosition = {0, 40};
  child->GetTransform().SetLayout(l);
  Rect r = child->GetTransform().LocalRect();
  EXPECT_FLOAT_EQ(r.width, 1000);
  EXPECT_FLOAT_EQ(r.height, 200);
  auto corners = child->GetTransform().WorldCorners();
  // Corner 0 is the bottom left. The pivot sits at x = 0, half of 1000 to its right, and the
  // root's bottom edge is at -1920 / 2 = -960.
  EXPECT_FLOAT_EQ(corners[0].x, -500);  // root pivot is its centre
  EXPECT_FLOAT_EQ(corners[0].y, -960 + 40);
  child->GetTransform().SetLocalPosition({0, 0, 0});
  // Setting a local position recomputes the anchored one: the anchor line lies at y = -960, so
  // local 0 is 960 above it.
  EXPECT_FLOAT_EQ(child->GetTransform().AnchoredPosition().y, 960);
}

}  // namespace
