/*
 * Drives the event system, the widgets and the input layer as a player would: a test injects
 * pointer or key input, runs an engine frame that delivers it, and checks a log, a value or a
 * colour. Several tests place hit boxes in a fake raycaster, so that what lies under a finger does
 * not depend on layout, while one button test goes through a real canvas. What is injected between
 * two frames is handled together. Input state is static and outlives an engine, so the input tests
 * reset it or undo what they set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/data/Registry.h"
#include "core/platform/Input.h"
#include "core/scene/SceneObject.h"
#include "core/ui/Button.h"
#include "core/ui/Canvas.h"
#include "core/ui/EventSystem.h"
#include "core/ui/Image.h"
#include "core/ui/OpacityGroup.h"
#include "core/ui/Raycast.h"
#include "core/ui/ScrollView.h"
#include "core/ui/Slider.h"
#include "core/ui/Toggle.h"
#include "core/ui/ToggleGroup.h"

using namespace core;

namespace {

// Hit rectangles in screen pixels; the later one added is on top.
class FakeRaycaster : public Raycaster {
 public:
  // Depth is the number of boxes already added: the first gets 0 and a later one ranks higher. The
  // order of the Add calls is therefore the stacking order.
  void Add(SceneObject* o, Rect r) { boxes_.push_back({o, r, static_cast<int>(boxes_.size())}); }
  // Reports the live, active objects under the point in the order they were added and leaves the
  // choice of the top one to the caller through `depth`. Boxes of destroyed or inactive objects
  // stay in the list but no longer hit.
  void Raycast(Vector2 p, std::vector<RaycastHit>& out) const override {
    for (auto& b : boxes_)
      if (SceneObject* o = b.obj.Get(); o && o->ActiveInHierarchy() && b.rect.Contains(p))
        out.push_back({o, 0, b.depth, nullptr});
  }

 private:
  struct Box {
    Ref<SceneObject> obj;
    Rect rect;
    int depth;
  };
  std::vector<Box> boxes_;
};

using Log = std::vector<std::string>;

struct Logging : Component {
  // The log is borrowed, not owned. The components of a scene share it, so entries from different
  // objects land in one list in the order they happened.
  explicit Logging(Log* l) : log(l) {}
  void Note(const char* what) { log->push_back(Object().name + "." + what); }
  Log* log;
};

// Answers everything.
struct Full : Logging, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler, IBeginDragHandler,
              IDragHandler, IEndDragHandler, IPointerEnterHandler, IPointerExitHandler, ISelectHandler,
              IDeselectHandler {
  using Logging::Logging;
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
  void OnBeginDrag(PointerEventData&) override { Note("begin"); }
  void OnDrag(PointerEventData&) override { Note("drag"); }
  void OnEndDrag(PointerEventData&) override { Note("end"); }
  void OnPointerEnter(PointerEventData&) override { Note("enter"); }
  void OnPointerExit(PointerEventData&) override { Note("exit"); }
  void OnSelect(PointerEventData&) override { Note("select"); }
  void OnDeselect(PointerEventData&) override { Note("deselect"); }
};

// A list that scrolls.
struct DragOnly : Logging, IBeginDragHandler, IDragHandler, IEndDragHandler {
  using Logging::Logging;
  void OnBeginDrag(PointerEventData&) override { Note("begin"); }
  void OnDrag(PointerEventData&) override { Note("drag"); }
  void OnEndDrag(PointerEventData&) override { Note("end"); }
};

// A tap-only tool.
struct ClickOnly : Logging, IPointerClickHandler {
  using Logging::Logging;
  // Having no drag handler, the object lets a drag go up to its parent, which is how a list can be
  // scrolled from its item.
  void OnPointerClick(PointerEventData&) override { Note("click"); }
};

// An empty log gives an empty string, which is what a case expects when nothing may react.
std::string Join(const Log& log) {
  std::string s;
  for (auto& l : log) s += (s.empty() ? "" : " ") + l;
  return s;
}

struct Step {
  // 0 is the mouse, other numbers are fingers. The difference shows on release: a finger is gone,
  // the mouse keeps hovering.
  int pointer;
  PointerPhase phase;
  float x, y;
};
using Frame = std::vector<Step>;

// Injects all steps of a frame before the engine runs once, so a press and its release in the same
// inner list reach the event system in a single frame.
void Play(Engine& engine, const std::vector<Frame>& frames) {
  for (auto& f : frames) {
    for (auto& s : f) Input::InjectPointer(s.pointer, s.phase, {s.x, s.y});
    engine.Frame();
  }
}

constexpr auto B = PointerPhase::Began;
constexpr auto M = PointerPhase::Moved;
constexpr auto E = PointerPhase::Ended;

// outer [0,400)² holds inner [100,200)², which holds a label with no
// handlers; a list [500,800)x[0,400) holds a tap-only item; a backdrop
// without handlers lies over `covered`.
struct SceneFixture {
  Engine engine;
  // The raycaster is handed to nothing; constructing it is enough for the event system to consult
  // it.
  FakeRaycaster rays;
  Log log;
  SceneObject *outer, *inner, *label, *list, *item, *covered, *backdrop;
  SceneFixture() {
    engine.AddSystem<EventSystem>();
    outer = SceneObject::Create("outer");
    outer->AddComponent<Full>(&log);
    inner = SceneObject::Create("inner", outer);
    inner->AddComponent<Full>(&log);
    label = SceneObject::Create("label", inner);
    list = SceneObject::Create("list");
    list->AddComponent<DragOnly>(&log);
    item = SceneObject::Create("item", list);
    item->AddComponent<ClickOnly>(&log);
    covered = SceneObject::Create("covered");
    covered->AddComponent<Full>(&log);
    backdrop = SceneObject::Create("backdrop");
    // Added from back to front, a child after its parent and the backdrop after the object it
    // hides. Swapping the last two would let presses through to `covered`.
    rays.Add(outer, {0, 0, 400, 400});
    rays.Add(inner, {100, 100, 100, 100});
    rays.Add(label, {120, 120, 20, 20});
    rays.Add(list, {500, 0, 300, 400});
    rays.Add(item, {550, 50, 100, 100});
    rays.Add(covered, {50, 550, 100, 100});
    rays.Add(backdrop, {0, 500, 400, 400});
  }
};

struct SequenceCase {
  const char* name;
  std::function<void(SceneFixture&)> setup;
  std::vector<Frame> frames;
  const char* expected;
};

TEST(EventSystemTest, EventSequences) {
  // The threshold case moves 5 and 3 pixels, about 5.8 in all, and stays a tap; a move of 30
  // starts a drag, and its first frame logs both begin and drag. On release the order is up,
  // click, end. A finger's release also ends its hover, while the mouse keeps `outer` entered.
  // Pointers have their own hover, so two fingers enter `outer` twice, but they share one
  // selection: the second press deselects `inner` although the first finger still clicks it.
  const std::vector<SequenceCase> cases = {
      {"tap on a label bubbles to its button", nullptr,
       {{{1, B, 130, 130}}, {{1, E, 130, 130}}},
       "inner.enter outer.enter inner.select inner.down inner.up inner.click inner.exit outer.exit"},
      {"press and release in one frame", nullptr,
       {{{1, B, 130, 130}, {1, E, 130, 130}}},
       "inner.enter outer.enter inner.select inner.down inner.up inner.click inner.exit outer.exit"},
      {"movement under the threshold is no drag", nullptr,
       {{{1, B, 130, 130}}, {{1, M, 135, 133}}, {{1, E, 135, 133}}},
       "inner.enter outer.enter inner.select inner.down inner.up inner.click inner.exit outer.exit"},
      {"drag and release over the pressed object still clicks", nullptr,
       {{{1, B, 130, 130}}, {{1, M, 160, 130}}, {{1, M, 170, 130}}, {{1, E, 170, 130}}},
       "inner.enter outer.enter inner.select inner.down inner.begin inner.drag inner.drag inner.up "
       "inner.click inner.end inner.exit outer.exit"},
      {"release off the button is no click", nullptr,
       {{{1, B, 130, 130}}, {{1, M, 300, 300}}, {{1, E, 300, 300}}},
       "inner.enter outer.enter inner.select inner.down inner.exit inner.begin inner.drag inner.up "
       "inner.end outer.exit"},
      {"drag leaves everything and comes back: steps continue, enter/exit follow", nullptr,
       {{{1, B, 130, 130}}, {{1, M, 450, 450}}, {{1, M, 130, 130}}, {{1, E, 130, 130}}},
       "inner.enter outer.enter inner.select inner.down inner.exit outer.exit inner.begin inner.drag "
       "inner.enter outer.enter inner.drag inner.up inner.click inner.end inner.exit outer.exit"},
      {"a list dragged from its item takes the drag and cancels the tap", nullptr,
       {{{1, B, 560, 60}}, {{1, M, 560, 200}}, {{1, E, 560, 200}}},
       "list.begin list.drag list.end"},
      {"tap on the item alone", nullptr, {{{1, B, 560, 60}}, {{1, E, 560, 60}}}, "item.click"},
      {"a backdrop without handlers blocks what lies below", nullptr,
       {{{1, B, 60, 560}}, {{1, E, 60, 560}}}, ""},
      {"a disabled handler lets the event bubble to the parent",
       [](SceneFixture& f) { f.inner->GetComponent<Full>()->SetEnabled(false); },
       {{{1, B, 130, 130}}, {{1, E, 130, 130}}},
       "outer.enter outer.select outer.down outer.up outer.click outer.exit"},
      {"a press elsewhere deselects", nullptr,
       {{{1, B, 130, 130}}, {{1, E, 130, 130}}, {{1, B, 560, 60}}, {{1, E, 560, 60}}},
       "inner.enter outer.enter inner.select inner.down inner.up inner.click inner.exit outer.exit "
       "inner.deselect item.click"},
      {"the mouse hovers and stays after its release", nullptr,
       {{{0, M, 130, 130}}, {{0, B, 130, 130}, {0, E, 130, 130}}, {{0, M, 300, 300}}},
       "inner.enter outer.enter inner.select inner.down inner.up inner.click inner.exit"},
      {"two fingers keep their own presses", nullptr,
       {{{1, B, 130, 130}}, {{2, B, 60, 60}}, {{1, E, 130, 130}}, {{2, E, 60, 60}}},
       "inner.enter outer.enter inner.select inner.down outer.enter inner.deselect outer.select "
       "outer.down inner.up inner.click inner.exit outer.exit outer.up outer.click outer.exit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SceneFixture f;
    if (c.setup) c.setup(f);
    Play(f.engine, c.frames);
    EXPECT_EQ(Join(f.log), c.expected);
  }
}

TEST(EventSystemTest, EventDataAndDestroyedTargets) {
  SceneFixture f;
  struct Probe : Component, IPointerDownHandler, IDragHandler, IPointerUpHandler {
    // Holds copies made during the call, so the checks see the data as it was at that event and
    // not what later events made of it.
    std::vector<PointerEventData> seen;
    void OnPointerDown(PointerEventData& e) override { seen.push_back(e); }
    void OnDrag(PointerEventData& e) override { seen.push_back(e); }
    void OnPointerUp(PointerEventData& e) override { seen.push_back(e); }
  };
  auto* probe = f.covered->AddComponent<Probe>();
  f.backdrop->SetActive(false);
  Play(f.engine, {{{3, B, 60, 560}}, {{3, M, 90, 570}}});
  // Stops the test if a call is missing, since the lines below index into the vector. The press
  // gives the first entry, and the move by (30, 10), well over the drag threshold, gives the
  // second.
  ASSERT_EQ(probe->seen.size(), 2u);
  EXPECT_EQ(probe->seen[0].pointerId, 3);
  EXPECT_EQ(probe->seen[0].pointerPress, f.covered);
  EXPECT_EQ(probe->seen[0].clickCount, 1);
  EXPECT_EQ(probe->seen[1].pressPosition, Vector2(60, 560));
  EXPECT_EQ(probe->seen[1].position, Vector2(90, 570));
  EXPECT_EQ(probe->seen[1].delta, Vector2(30, 10));
  EXPECT_TRUE(probe->seen[1].dragging);
  // The pressed object goes mid-drag: later events find nothing and nothing breaks.
  SceneObject::Destroy(f.covered);
  // The raycaster's box still refers to the destroyed object here. `probe` went with that object
  // and must not be read any more.
  Play(f.engine, {{{3, M, 95, 570}}, {{3, E, 95, 570}}});
  EXPECT_EQ(EventSystem::Current()->PointerPress(3), nullptr);
}

TEST(ButtonTest, ClicksOnlyWhenInteractable) {
  struct Case {
    const char* name;
    bool interactable, groupInteractable, enabled;
    int clicks;
  };
  const Case cases[] = {
      {"plain", true, true, true, 1},
      {"not interactable", false, true, true, 0},
      {"inside a non-interactable group", true, false, true, 0},
      {"disabled component", true, true, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    engine.AddSystem<EventSystem>();
    FakeRaycaster rays;
    auto* panel = SceneObject::Create("panel");
    panel->AddComponent<OpacityGroup>()->interactable = c.groupInteractable;
    auto* obj = SceneObject::Create("btn", panel);
    auto* image = obj->AddComponent<Image>();
    image->color = {1, 0.5f, 0.5f, 1};
    auto* btn = obj->AddComponent<Button>();
    btn->interactable = c.interactable;
    // Without a fade the tint is in place after the frame that handles the press; otherwise the
    // colour checks could meet it halfway.
    btn->fadeDuration = 0;
    btn->SetEnabled(c.enabled);
    rays.Add(obj, {0, 0, 100, 100});
    int scene = 0, code = 0;
    btn->sceneListeners.push_back([&] { ++scene; });
    Subscription s = btn->onClick.Subscribe([&] { ++code; });
    engine.Frame();
    Input::InjectPointer(1, PointerPhase::Began, {50, 50});
    engine.Frame();
    if (c.clicks) {
      // Pressed: the picture is tinted with the pressed colour over its own.
      EXPECT_NEAR(image->color.g, 0.5f * btn->pressedColor.g, 1e-4f);
    }
    Input::InjectPointer(1, PointerPhase::Ended, {50, 50});
    engine.Frame();
    EXPECT_EQ(scene, c.clicks);
    EXPECT_EQ(code, c.clicks);
    // Released, the button stays selected: the faint selected tint over its own colour.
    if (c.clicks) {
      EXPECT_NEAR(image->color.g, 0.5f * btn->selectedColor.g, 1e-4f);
    }
  }
}

// The real raycaster: a button picture on a canvas, under a cover picture.
TEST(ButtonTest, TapThroughGraphicRaycaster) {
  // The cover is created after the button on the same canvas and is larger, so it lies on top. It
  // can let a tap through in two ways: its picture is no raycast target, or its group does not
  // block raycasts.
  struct Case {
    const char* name;
    bool coverHits, coverBlocks;
    int clicks;
  };
  const Case cases[] = {
      {"a cover catches the tap", true, true, 0},
      {"a cover that is no raycast target", false, true, 1},
      {"a cover in a group that lets raycasts through", true, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    engine.AddSystem<EventSystem>();
    auto* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* obj = SceneObject::Create("btn", canvas);
    obj->GetTransform().SetSizeDelta({200, 100});
    obj->AddComponent<Image>();
    auto* btn = obj->AddComponent<Button>();
    auto* cover = SceneObject::Create("cover", canvas);
    cover->GetTransform().SetSizeDelta({400, 400});
    cover->AddComponent<Image>()->raycastTarget = c.coverHits;
    cover->AddComponent<OpacityGroup>()->blocksRaycasts = c.coverBlocks;
    int clicks = 0;
    btn->onClick.Subscribe(*btn, [&] { ++clicks; });
    engine.Frame();
    auto corners = obj->GetTransform().WorldCorners();
    Vector2 centre = (corners[0] + corners[2]) * 0.5f;
    Input::InjectPointer(1, PointerPhase::Began, centre);
    engine.Frame();
    Input::InjectPointer(1, PointerPhase::Ended, centre);
    engine.Frame();
    EXPECT_EQ(clicks, c.clicks);
    // Off the button nothing clicks.
    Input::InjectPointer(1, PointerPhase::Began, centre + Vector2(150, 0));
    // An offset of 150 lies past the button's half width of 200 / 2 = 100. The count must stay as
    // it was, whether the first tap got through or not.
    Input::InjectPointer(1, PointerPhase::Ended, centre + Vector2(150, 0));
    engine.Frame();
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST(ButtonTest, CodeListenersClearApartFromSceneListeners) {
  Engine engine;
  auto* btn = SceneObject::Create("btn")->AddComponent<Button>();
  std::vector<std::string> calls;
  btn->sceneListeners.push_back([&] { calls.push_back("scene"); });
  btn->onClick.Subscribe(*btn, [&] { calls.push_back("code"); });
  // Press calls the listeners directly, with no input or frame, scene listeners first. Clear
  // empties only the code side, so the second Press adds a single `scene`.
  btn->Press();
  btn->onClick.Clear();
  btn->Press();
  EXPECT_EQ(calls, (std::vector<std::string>{"scene", "code", "scene"}));
}

TEST(ToggleTest, GroupKeepsOneOn) {
  Engine engine;
  auto* root = SceneObject::Create("root");
  auto* group = root->AddComponent<ToggleGroup>();
  std::vector<std::string> changes;
  std::vector<Toggle*> t;
  for (const char* name : {"a", "b", "c"}) {
    auto* obj = SceneObject::Create(name, root);
    auto* check = SceneObject::Create("check", obj);
    auto* tg = obj->AddComponent<Toggle>();
    tg->isOn = false;
    tg->graphic = check;
    tg->SetGroup(group);
    // `name` is captured by value, because the loop variable is gone by the time a toggle changes,
    // while `changes` lives to the end of the test.
    tg->onValueChanged.Subscribe(*tg, [&, name](bool on) { changes.push_back(std::string(name) + (on ? "+" : "-")); });
    t.push_back(tg);
  }
  engine.Frame();  // the group's start switches its first toggle on
  EXPECT_TRUE(t[0]->isOn);
  EXPECT_EQ(changes, (std::vector<std::string>{"a+"}));

  changes.clear();
  PointerEventData tap;
  // Calls the handler directly, so no event system is needed. Turning `b` on makes the group turn
  // `a` off, and that notice comes first.
  t[1]->OnPointerClick(tap);
  EXPECT_EQ(changes, (std::vector<std::string>{"a-", "b+"}));
  EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{t[1]}));
  EXPECT_TRUE(t[1]->graphic->ActiveSelf());
  EXPECT_FALSE(t[0]->graphic->ActiveSelf());

  changes.clear();
  t[1]->OnPointerClick(tap);  // the last one on stays on
  EXPECT_TRUE(t[1]->isOn);
  EXPECT_TRUE(changes.empty());

  group->allowSwitchOff = true;
  t[1]->OnPointerClick(tap);
  EXPECT_FALSE(group->AnyTogglesOn());
  // Silent for listeners, yet the group must know of it: no `c+` is logged, while ActiveToggles
  // reports the third toggle.
  t[2]->SetIsOnWithoutNotify(true);
  EXPECT_EQ(changes, (std::vector<std::string>{"b-"}));
  EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{t[2]}));
}

TEST(SliderTest, ClampsAndRounds) {
  struct Case {
    float min, max;
    bool whole;
    float input, expected;
  };
  // NAN has a row because comparisons with it are false, so a clamp made of comparisons can let it
  // pass; it has to end at the minimum. Whole numbers go to the nearest, 3.4 to 3 and 3.6 to 4.
  const Case cases[] = {
      {0, 1, false, 1.5f, 1},    {0, 1, false, -1, 0},      {0, 10, true, 3.4f, 3},
      {0, 10, true, 3.6f, 4},    {5, 10, false, 0, 5},      {0, 1, false, NAN, 0},
      {0, 1, false, 0.25f, 0.25f},
  };
  Engine engine;
  auto* s = SceneObject::Create("slider")->AddComponent<Slider>();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " whole " << c.whole << " <- " << c.input);
    // One slider serves all rows, so range and rounding are set before the value. The last row
    // leaves it at 0.25 in 0..1 without rounding, which makes the 0.5 set after the loop a real
    // change.
    s->minValue = c.min;
    s->maxValue = c.max;
    s->wholeNumbers = c.whole;
    s->SetValue(c.input);
    EXPECT_FLOAT_EQ(s->Value(), c.expected);
  }
  // Changes notify once; setting the same value again is quiet.
  std::vector<float> seen;
  s->onValueChanged.Subscribe(*s, [&](float v) { seen.push_back(v); });
  s->SetValue(0.5f);
  s->SetValue(0.5f);
  s->SetValueWithoutNotify(0.7f);
  EXPECT_EQ(seen, (std::vector<float>{0.5f}));
}

TEST(SliderTest, DragMovesValueHandleAndFill) {
  Engine engine;
  engine.AddSystem<EventSystem>();
  FakeRaycaster rays;
  // A track 200 wide from x=100 to 300.
  auto* track = SceneObject::Create("track");
  track->GetTransform().SetAnchoredPosition({200, 50});
  track->GetTransform().SetSizeDelta({200, 20});
  auto* fill = SceneObject::Create("fill", track);
  // With no size of its own the fill is as wide as the span between its anchors, so moving
  // anchorMax makes it grow.
  fill->GetTransform().SetSizeDelta({0, 0});
  auto* handle = SceneObject::Create("handle", track);
  handle->GetTransform().SetSizeDelta({20, 20});
  auto* s = track->AddComponent<Slider>();
  s->fillRect = fill;
  s->handleRect = handle;
  s->maxValue = 10;
  s->wholeNumbers = true;
  rays.Add(track, {100, 40, 200, 20});
  engine.Frame();

  Input::InjectPointer(1, PointerPhase::Began, {163, 50});  // 31.5% along: 3
  engine.Frame();
  // (163 - 100) / 200 * 10 = 3.15, rounded to 3. Handle and fill follow the rounded value, 0.3 of
  // the track, which puts the handle at 100 + 60 = 160 and not under the finger at 163.
  EXPECT_FLOAT_EQ(s->Value(), 3);
  EXPECT_FLOAT_EQ(handle->GetTransform().Layout().anchorMin.x, 0.3f);
  EXPECT_FLOAT_EQ(fill->GetTransform().Layout().anchorMax.x, 0.3f);
  EXPECT_NEAR(handle->GetTransform().Position().x, 160, 1e-3f);
  // Holding the handle: it follows the finger at once (no threshold), and past the end it stops.
  Input::InjectPointer(1, PointerPhase::Moved, {165, 50});
  engine.Frame();
  EXPECT_FLOAT_EQ(s->Value(), 3);
  Input::InjectPointer(1, PointerPhase::Moved, {225, 50});
  engine.Frame();
  EXPECT_FLOAT_EQ(s->Value(), 6);
  Input::InjectPointer(1, PointerPhase::Moved, {900, 50});
  // Move and release share a frame, and the far position must still take effect before the drag is
  // over. It is held at the maximum.
  Input::InjectPointer(1, PointerPhase::Ended, {900, 50});
  engine.Frame();
  EXPECT_FLOAT_EQ(s->Value(), 10);
  EXPECT_FLOAT_EQ(fill->GetTransform().Layout().anchorMax.x, 1);
}

// A 200x200 view at (100..300)² showing the top of a 200x600 column.
struct ScrollFixture {
  Engine engine;
  FakeRaycaster rays;
  ScrollView* view;
  SceneObject* content;
  ScrollFixture(ScrollView::MovementType type, bool inertia) {
    engine.AddSystem<EventSystem>();
    auto* obj = SceneObject::Create("view");
    obj->GetTransform().SetAnchoredPosition({200, 200});
    obj->GetTransform().SetSizeDelta({200, 200});
    content = SceneObject::Create("content", obj);
    LayoutRect& l = content->GetTransform().Layout();
    // Anchor and pivot at the top middle pin the content's top edge to the view's top at y = 300.
    // The content is 600 high and the view 200, which leaves 400 to scroll.
    l.anchorMin = l.anchorMax = {0.5f, 1};
    l.pivot = {0.5f, 1};
    l.sizeDelta = {200, 600};
    view = obj->AddComponent<ScrollView>();
    view->content = content;
    view->horizontal = false;
    view->movementType = type;
    view->inertia = inertia;
    rays.Add(obj, {100, 100, 200, 200});
    engine.Frame();
  }
  // Finger down at y=150, up past the threshold to 170, then by `dy` more in `steps` frames.
  void Drag(float dy, int steps) {
    // The 20 pixels from 150 to 170 only start the drag and do not scroll, so the content moves by
    // `dy` alone. A `dy` of 100 out of 400 gives 1 - 0.25 = 0.75.
    Input::InjectPointer(1, PointerPhase::Began, {200, 150});
    engine.Frame();
    Input::InjectPointer(1, PointerPhase::Moved, {200, 170});
    engine.Frame();
    for (int i = 1; i <= steps; ++i) {
      Input::InjectPointer(1, PointerPhase::Moved, {200, 170 + dy * static_cast<float>(i) / static_cast<float>(steps)});
      engine.Frame();
    }
    Input::InjectPointer(1, PointerPhase::Ended, {200, 170 + dy});
    engine.Frame();
  }
};

TEST(ScrollViewTest, NormalizedPositionAfterDrag) {
  using MT = ScrollView::MovementType;
  struct Case {
    const char* name;
    MT type;
    bool inertia;
    float dy;
    int steps;
    float settleSeconds;
    float expected;
  };
  // Position 1 is the top and 0 the bottom. A clamped drag of 1000 is held at 0, while an elastic
  // one of 600 passes the 400 there are, goes below 0 and has 1.5 s to come back.
  const Case cases[] = {
      {"a quarter down", MT::Clamped, false, 100, 4, 0, 0.75f},
      {"clamped at the end", MT::Clamped, false, 1000, 4, 0, 0},
      {"elastic springs back to the end", MT::Elastic, false, 600, 6, 1.5f, 0},
      {"elastic inside the bounds stays", MT::Elastic, false, 100, 4, 1, 0.75f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScrollFixture f(c.type, c.inertia);
    EXPECT_FLOAT_EQ(f.view->VerticalNormalizedPosition(), 1);  // starts at the top
    f.Drag(c.dy, c.steps);
    if (c.type == MT::Elastic && c.dy > 400) {
      EXPECT_LT(f.view->VerticalNormalizedPosition(), 0);  // overstretched
    }
    f.engine.RunFor(c.settleSeconds);
    EXPECT_NEAR(f.view->VerticalNormalizedPosition(), c.expected, 0.01f);
  }
}

TEST(ScrollViewTest, InertiaGlidesThenStops) {
  ScrollFixture f(ScrollView::MovementType::Elastic, true);
  // Two frames of 50 pixels leave the content with speed at the release. The glide has to add more
  // than 0.01, which is 4 of the 400 pixels, within 0.2 s.
  f.Drag(100, 2);  // fast flick
  float released = f.view->VerticalNormalizedPosition();
  f.engine.RunFor(0.2);
  EXPECT_LT(f.view->VerticalNormalizedPosition(), released - 0.01f);
  f.engine.RunFor(5);
  // Compared exactly: the glide has to come to a full stop and not fade towards 0 for ever.
  EXPECT_EQ(f.view->Velocity(), Vector2(0, 0));
  EXPECT_GE(f.view->VerticalNormalizedPosition(), -0.001f);

  // Set from code.
  f.view->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(f.view->VerticalNormalizedPosition(), 0.5f, 1e-4f);
  // Halfway is 200 of the 400 pixels, and the top edge started at 300, so it now stands at 500.
  EXPECT_NEAR(f.content->GetTransform().Position().y, 300 + 200, 1e-3f);
}

TEST(WidgetRegistryTest, DataFilesSetWidgetFields) {
  // The fields set below hold enum values and a flag and name no scene object, so the context may
  // drop deferred references.
  struct NoRefs : FieldContext {
    void DeferReference(std::string, std::function<bool(SceneObject*, std::string&)>) override {}
  } ctx;
  Engine engine;
  auto* obj = SceneObject::Create("w");
  // Finds the type and then the field by name and lets the field's reader write into the
  // component. EXPECT_NE does not stop the test, so the null checks after it are needed; a missing
  // name gives false.
  auto set = [&](Component& c, const char* type, const char* field, Json value) {
    const TypeInfo* info = engine.Types().Find(type);
    EXPECT_NE(info, nullptr) << type;
    const FieldInfo* f = info ? info->FindField(field) : nullptr;
    EXPECT_NE(f, nullptr) << type << "." << field;
    std::string err;
    return f && f->read(c, value, ctx, err);
  };
  auto* btn = obj->AddComponent<Button>();
  EXPECT_TRUE(set(*btn, "Button", "transition", "Scale"));
  EXPECT_EQ(btn->transition, Transition::Scale);
  EXPECT_TRUE(set(*btn, "Button", "interactable", false));
  EXPECT_FALSE(btn->interactable);
  EXPECT_FALSE(set(*btn, "Button", "transition", "Sparkle"));
  auto* slider = obj->AddComponent<Slider>();
  // An enum can be read from its number as well as from its name. An unknown name, like `Sparkle`
  // above, makes the read return false.
  EXPECT_TRUE(set(*slider, "Slider", "direction", 2));
  EXPECT_EQ(slider->direction, Slider::Direction::BottomToTop);
  auto* scroll = obj->AddComponent<ScrollView>();
  EXPECT_TRUE(set(*scroll, "ScrollView", "movementType", "Clamped"));
  EXPECT_EQ(scroll->movementType, ScrollView::MovementType::Clamped);
  for (const char* type : {"Selectable", "Toggle", "ToggleGroup", "AudioSource"})
    EXPECT_NE(engine.Types().Find(type), nullptr) << type;
}

TEST(InputTest, TouchesAndBackKey) {
  Engine engine;
  Input::Reset();
  Input::InjectPointer(1, PointerPhase::Began, {10, 10});
  Input::InjectBackKey();
  engine.Frame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, PointerPhase::Began);
  EXPECT_TRUE(Input::BackKeyDown());
  // A frame with no new input: the key press has lasted its one frame, while the finger is still
  // down and reads Stationary.
  engine.Frame();
  EXPECT_FALSE(Input::BackKeyDown());
  EXPECT_EQ(Input::GetTouch(0).phase, PointerPhase::Stationary);
  EXPECT_NEAR(Input::GetTouch(0).deltaTime, engine.fixedStep, 1e-6);
  Input::InjectPointer(1, PointerPhase::Moved, {14, 13});
  Input::InjectPointer(0, PointerPhase::Began, {5, 5});  // the mouse counts as a finger
  engine.Frame();
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, PointerPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(4, 3));
  // Touches are listed in order of arrival, so the mouse comes second although its id is 0.
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
  EXPECT_TRUE(Input::GetMouseButton(0));
  Input::InjectPointer(1, PointerPhase::Ended, {14, 13});
  engine.Frame();
  // Ended stays readable for one frame. The next one removes the touch, and the mouse is what is
  // left.
  EXPECT_EQ(Input::GetTouch(0).phase, PointerPhase::Ended);
  engine.Frame();
  EXPECT_EQ(Input::TouchCount(), 1);
  // A tap inside one frame still shows its press, then its release.
  Input::InjectPointer(2, PointerPhase::Began, {1, 1});
  // The touch list spreads this tap over two frames so that polling code sees both phases, whereas
  // the event system handles such a tap within one. Index 1 is the new finger because the mouse
  // still holds 0.
  Input::InjectPointer(2, PointerPhase::Ended, {1, 1});
  engine.Frame();
  EXPECT_EQ(Input::GetTouch(1).phase, PointerPhase::Began);
  engine.Frame();
  EXPECT_EQ(Input::GetTouch(1).phase, PointerPhase::Ended);
  engine.Frame();
  EXPECT_EQ(Input::TouchCount(), 1);
}

TEST(InputTest, ALayerAboveTheGameMayTakeTheBackKey) {
  Engine engine;
  int asked = 0;
  bool take = true;
  // Returning true keeps the press from the game. The lambda refers to locals of this test and
  // survives Reset, so it has to be taken out with nullptr before the test ends.
  Input::SetBackKeyTaker([&] {
    ++asked;
    return take;
  });
  Input::Reset();  // a new run keeps the taker
  engine.Frame();
  EXPECT_FALSE(Input::BackKeyDown());
  EXPECT_EQ(asked, 0);  // asked only when the key was pressed
  Input::InjectBackKey();
  engine.Frame();
  EXPECT_FALSE(Input::BackKeyDown());
  EXPECT_EQ(asked, 1);
  take = false;
  Input::InjectBackKey();
  engine.Frame();
  EXPECT_TRUE(Input::BackKeyDown());
  EXPECT_TRUE(Input::BackKeyDown());  // one question per press, however often the game reads
  EXPECT_EQ(asked, 2);
  Input::SetBackKeyTaker(nullptr);
  Input::InjectBackKey();
  engine.Frame();
  EXPECT_TRUE(Input::BackKeyDown());
}

}  // namespace
