// The play session controller's routing and unlock flow, in a scene of fake
// impacts and a few tools, driven by real pointer events.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "support/TestEngine.h"
#include "core/platform/Input.h"
#include "core/scene/SceneObject.h"
#include "core/store/Preferences.h"
#include "core/time/Time.h"
#include "core/ui/Canvas.h"
#include "core/ui/EventSystem.h"
#include "core/ui/Image.h"
#include "services/GenericPopup.h"
#include "services/LanguageManager.h"
#include "host/AdMediation.h"
#include "host/ClientIdeMessage.h"
#include "host/HostApp.h"
#include "makeover/CheckListScript.h"
#include "makeover/DatabaseManager.h"
#include "makeover/GameManager.h"
#include "makeover/Impacts.h"
#include "makeover/Masking.h"
#include "services/SessionManager.h"
#include "shell/PausePanel.h"
#include "shell/UIManager.h"
#include "makeover/Tools.h"

using namespace core;
using namespace makeover;

namespace {

namespace fs = std::filesystem;

// Remembers every call and where the tool pointed.
class FakeImpact : public Impact {
 public:
  // The answer given for any position. A test sets it to false to see the controller hold back
  // ApplyImpact.
  bool inside = true;
  int applied = 0, begins = 0, ends = 0;
  Tool* lastTool = nullptr;
  Vector2 lastPosition;
  Vector3 askedAt;
  Ref<SceneObject> tip;  // for brushes: where the tip was when applied
  // Stays at its default when no tip is set; otherwise it can be compared with lastPosition to
  // prove that the tool reported its tip and not the finger.
  Vector2 tipAtApply;

  // The position is kept even when the answer is false, so a test can tell "asked and refused"
  // from "never asked".
  bool IsInBoundingBoundry(Vector3 pos) override {
    askedAt = pos;
    return inside;
  }
  // Position and tip are copied at the moment of the call, because the tool overwrites its pointer
  // data and moves on with the next event.
  void ApplyImpact(Tool* tool) override {
    ++applied;
    lastTool = tool;
    lastPosition = tool->pointerEventData.position;
    if (SceneObject* t = tip.Get()) tipAtApply = t->GetTransform().Position().xy();
  }
  // The hooks only count and leave applied alone, so a drag's begin and end can be told apart from
  // its steps.
  void OnToolDragBegin() override { ++begins; }
  void OnToolDragEnd() override { ++ends; }
};

// A tool that answers taps only (finger down and up on it).
class FakeTapTool : public Tool, public IPointerClickHandler {
 public:
  // The event is stored before the click is raised: whoever handles OnClick reads the position
  // from the tool's pointerEventData, as FakeImpact::ApplyImpact does.
  void OnPointerClick(PointerEventData& e) override {
    StorePointer(e);
    OnClick(this);
  }
};

// A tool that reports drag begin and end as well.
class FakeDragTool : public Tool, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  // Each handler stores the event first and reports second, as in FakeTapTool. There is no
  // finger-down or click handler here, so a press without movement reports nothing.
  void OnBeginDrag(PointerEventData& e) override {
    StorePointer(e);
    DragBegin(this);
  }
  void OnDrag(PointerEventData& e) override {
    StorePointer(e);
    Drag(this);
  }
  void OnEndDrag(PointerEventData& e) override {
    StorePointer(e);
    DragEnd(this);
  }
};

constexpr auto B = PointerPhase::Began;
constexpr auto M = PointerPhase::Moved;
constexpr auto E = PointerPhase::Ended;

class RoutingTest : public ::testing::Test {
 protected:
  // Rebuilds everything that outlives a single test: the preference store, the input queue, the
  // language and the installed host. The process ID in the file name keeps test programs running
  // side by side from sharing one store.
  void SetUp() override {
    engine = std::make_unique<support::TestEngine>();
    prefsFile = fs::temp_directory_path() / ("makeover_routing_" + std::to_string(getpid()) + ".json");
    fs::remove(prefsFile);
    Preferences::Open(prefsFile);
    Input::Reset();
    services::LanguageManager::mLanguage = services::Language::English;
    auto r = std::make_unique<host::RecordingHost>();
    // Borrowed pointer, taken before r is moved into InstallHost. It is good only until TearDown
    // puts the previous host back.
    rec = r.get();
    previousHost = host::InstallHost(std::move(r));
    engine->AddSystem<EventSystem>();
  }
  // Undoes SetUp, with the engine going last. It does not touch toolList, impactList or canvas, so
  // a test that calls TearDown and SetUp itself to restart must clear those three, or they keep
  // pointing into the destroyed engine's scene.
  void TearDown() override {
    host::InstallHost(std::move(previousHost));
    host::AdMediation::Install(nullptr);
    Preferences::DeleteAll();
    Preferences::Save();
    fs::remove(prefsFile);
    engine.reset();
  }

  // Builds the scene; tools and impacts are added before, the controller
  // wires itself on the first frame.
  void Build() {
    receiver = SceneObject::Create("ClientIdeMessage")->AddComponent<host::ClientIdeMessage>();
    SceneObject::Create("Database")->AddComponent<DatabaseManager>();
    gm = SceneObject::Create("GameManager")->AddComponent<GameManager>();
    // The lists have to be full before the frame below, in which the controller hooks itself to
    // them. A tool pushed into toolList after Build never reaches the controller.
    for (Tool* t : toolList) gm->tools.emplace_back(t);
    for (Impact* i : impactList) gm->impacts.emplace_back(i);
    engine->Frame();
    // Drops whatever the start of the scene sent to the host, so the first Sent() of a test holds
    // only commands caused by that test.
    rec->Clear();
  }

  // Made on first use and then shared by all widgets. The type needs its core:: prefix here
  // because this method's own name hides it inside the class.
  SceneObject* Canvas() {
    if (!canvas) {
      canvas = SceneObject::Create("Canvas");
      canvas->AddComponent<core::Canvas>();
    }
    return canvas;
  }
  // A widget placed by its bottom-left corner in screen pixels.
  SceneObject* Place(SceneObject* parent, const char* name, Rect r) {
    SceneObject* o = SceneObject::Create(name, parent);
    LayoutRect& l = o->GetTransform().Layout();
    // With both anchors and the pivot in the parent's bottom-left corner, anchoredPosition is
    // simply the distance between the two corners. A tool at {100, 100, 100, 100} covers 100 to
    // 200 both ways, so a tap at (150, 150) hits its middle.
    l.anchorMin = l.anchorMax = l.pivot = {0, 0};
    l.anchoredPosition = {r.x, r.y};
    l.sizeDelta = {r.width, r.height};
    o->AddComponent<Image>();
    return o;
  }
  template <class T>
  T* AddTool(const char* name, Rect r, std::string id, ToolPurchaseType kind = ToolPurchaseType::Free) {
    // Each tool gets a group of its own because ActivateTools switches a tool's parent on and off.
    // The group is stretched over the canvas, so coordinates inside it still count from the
    // screen's corner.
    SceneObject* group = SceneObject::Create(std::string(name) + "Group", Canvas());
    LayoutRect& fill = group->GetTransform().Layout();  // the whole screen
    fill.anchorMin = {0, 0};
    fill.anchorMax = {1, 1};
    fill.sizeDelta = {0, 0};
    SceneObject* o = Place(group, name, r);
    T* t = o->AddComponent<T>();
    // ID and lock kind are set before Build, since the controller's start reads them: the ID is
    // both the key of the stored lock and the name by which the impact is found.
    t->ID = std::move(id);
    t->toolPurchaseType = kind;
    SceneObject* lock = Place(o, "Lock", {r.x, r.y, 20, 20});
    t->LockImage = lock->GetComponent<Image>();
    toolList.push_back(t);
    return t;
  }
  FakeImpact* AddImpact(std::string id, std::string category = "") {
    auto* i = SceneObject::Create("Impact " + id)->AddComponent<FakeImpact>();
    // The object's name above is built from id first; after this move id must not be read again.
    i->ID = std::move(id);
    i->CategoryTag = std::move(category);
    impactList.push_back(i);
    return i;
  }

  // Only queues the event. Nothing reacts until the next engine->Frame().
  void Pointer(PointerPhase phase, Vector2 at) { Input::InjectPointer(0, phase, at); }
  // Press and release fall in separate frames at the same spot, which makes a click for tools that
  // wait for one. Tools that react to the finger going down have already reported after the first
  // frame.
  void Tap(Vector2 at) {
    Pointer(M, at);
    Pointer(B, at);
    engine->Frame();
    Pointer(E, at);
    engine->Frame();
  }
  // "command|text" of every host command since the last call.
  std::vector<std::string> Sent() {
    std::vector<std::string> out;
    for (auto& c : rec->Take()) out.push_back(c.command + "|" + c.text);
    return out;
  }
  // The frame after the delivery lets anything the answer sets off run before the test looks at
  // the result.
  void Host(std::string_view message, std::string_view text) {
    host::DeliverHostMessage(message, text);
    engine->Frame();
  }
  // Reads the lock's own flag, so a hidden parent group does not change the answer.
  static bool LockShown(const Tool& t) { return t.LockImage->Object().ActiveSelf(); }

  fs::path prefsFile;
  host::RecordingHost* rec = nullptr;
  // The host that was installed before the fixture's own; TearDown gives it back.
  std::unique_ptr<host::HostApp> previousHost;
  std::unique_ptr<Engine> engine;
  SceneObject* canvas = nullptr;
  // Plain pointers to components owned by the scene. They die with the engine, or when a test
  // destroys their objects.
  std::vector<Tool*> toolList;
  std::vector<Impact*> impactList;
  host::ClientIdeMessage* receiver = nullptr;
  GameManager* gm = nullptr;
};

TEST_F(RoutingTest, GetImpactByIdThenCategory) {
  // Names overlap on purpose: "Lips" is the ID of the first impact and the category of the last,
  // and "Brush7" is the category of two. A lookup in the wrong order would return a different
  // impact.
  FakeImpact* lips = AddImpact("Lips", "face");
  FakeImpact* byCat = AddImpact("x", "Brush7");
  FakeImpact* second = AddImpact("y", "Brush7");
  FakeImpact* eyes = AddImpact("Eyes", "Lips");
  Build();
  struct Case {
    const char* id;
    ImpactBaseOn on;
    Impact* want;
  } cases[] = {
      {"Lips", ImpactBaseOn::ToolId, lips},         // own ID first, before a CategoryTag "Lips"
      {"Brush7", ImpactBaseOn::ToolId, byCat},      // no ID: falls back to the category, earlier wins
      {"Lips", ImpactBaseOn::ToolCategory, eyes},   // by category only
      {"face", ImpactBaseOn::ToolCategory, lips},
      {"Eyes", ImpactBaseOn::ToolCategory, nullptr},
      {"lips", ImpactBaseOn::ToolId, nullptr},      // exact, case-sensitive
      {"", ImpactBaseOn::ToolId, nullptr},
  };
  // The lookup mode is printed as a number, because the same id appears in the table with both
  // modes.
  for (const Case& c : cases)
    EXPECT_EQ(gm->GetImpact(c.id, c.on), c.want) << c.id << " " << static_cast<int>(c.on);
  (void)second;
}

TEST_F(RoutingTest, TapFingerDownAndDragReachTheirImpact) {
  auto* tapTool = AddTool<FakeTapTool>("tap", {100, 100, 100, 100}, "Tap");
  auto* swatch = AddTool<Tool2>("swatch", {300, 100, 100, 100}, "Swatch");
  auto* brush = AddTool<Tool14>("brush", {500, 100, 100, 200}, "Brush");
  auto* lefty = AddTool<FakeDragTool>("lefty", {700, 100, 100, 100}, "Lefty");
  SceneObject* tip = SceneObject::Create("Tip", &brush->Object());
  // The brush covers 500 to 600 by 100 to 300, so this local offset puts the tip at (550, 300),
  // the middle of its top edge.
  tip->GetTransform().SetLocalPosition({50, 200, 0});
  brush->Point = tip;
  FakeImpact* tapImpact = AddImpact("Tap");
  FakeImpact* swatchImpact = AddImpact("other", "Swatch");  // reached through the category fallback
  FakeImpact* brushImpact = AddImpact("Brush");
  FakeImpact* leftyImpact = AddImpact("Lefty");
  brushImpact->tip = tip;
  Build();

  Tap({150, 150});
  EXPECT_EQ(tapImpact->applied, 1);
  EXPECT_EQ(tapImpact->lastTool, tapTool);
  // The boundary question carries the pointer's screen position with z set to 0.
  EXPECT_EQ(tapImpact->askedAt, Vector3(150, 150, 0));
  // The controller remembers the tool as well as its ID. The unlock and purchase tests below
  // depend on this memory of the last clicked tool.
  EXPECT_EQ(gm->toolClicked.Get(), tapTool);
  EXPECT_EQ(gm->currentTool, "Tap");

  // A finger down is enough for a swatch; lifting it elsewhere changes nothing.
  Pointer(M, {350, 150});
  Pointer(B, {350, 150});
  engine->Frame();
  EXPECT_EQ(swatchImpact->applied, 1);
  EXPECT_EQ(swatchImpact->lastPosition, Vector2(350, 150));
  // The finger leaves the swatch, which ends at x 400, before it is lifted, so there is no click
  // on it. The count stays at 1 because the finger-down report was the only one.
  Pointer(M, {900, 900});
  Pointer(E, {900, 900});
  engine->Frame();
  EXPECT_EQ(swatchImpact->applied, 1);

  // A brush: the finger down applies at the finger, every drag step at the tip.
  Pointer(M, {550, 150});
  Pointer(B, {550, 150});
  engine->Frame();
  EXPECT_EQ(brushImpact->applied, 1);
  EXPECT_EQ(brushImpact->lastPosition, Vector2(550, 150));
  int steps = 0;
  // y takes the values 180, 240 and so on to 600, which is eight moves with a frame each. The
  // first move also starts the drag and still counts as a step, so applied ends at 9.
  for (float y = 180; y <= 600; y += 60, ++steps) {
    Pointer(M, {550, y});
    engine->Frame();
  }
  EXPECT_EQ(brushImpact->applied, 1 + steps);
  EXPECT_EQ(brushImpact->lastPosition, brushImpact->tipAtApply);
  // At rest the tip at y 300 is 150 above the point where the finger grabbed the brush, y 150.
  // During the drag it must be further up than that: above 750 for a finger at 600.
  EXPECT_GT(brushImpact->lastPosition.y, 600 + 150);  // well above the finger
  Pointer(E, {550, 600});
  engine->Frame();
  Vector3 back = brush->Object().GetTransform().Position();  // back in the bar (give or take the hop)
  EXPECT_NEAR(back.x, 500, 1);
  EXPECT_NEAR(back.y, 100, 1);
  // Letting go sends the brush home but adds no application.
  EXPECT_EQ(brushImpact->applied, 1 + steps);

  // Drag begin and end reach the impact's own hooks.
  Pointer(M, {750, 150});
  Pointer(B, {750, 150});
  engine->Frame();
  // This one move starts the drag and is also its only step. The tool has no finger-down report,
  // so the single application expected below comes from this step, and the end adds none.
  Pointer(M, {750, 250});
  engine->Frame();
  Pointer(E, {750, 250});
  engine->Frame();
  EXPECT_EQ(leftyImpact->begins, 1);
  EXPECT_EQ(leftyImpact->ends, 1);
  EXPECT_EQ(leftyImpact->applied, 1);
  (void)swatch;
  (void)lefty;
}

TEST_F(RoutingTest, OutsideTheBoundaryNothingIsApplied) {
  AddTool<Tool2>("swatch", {100, 100, 100, 100}, "S");
  FakeImpact* impact = AddImpact("S");
  impact->inside = false;
  Build();
  Tap({150, 150});
  EXPECT_EQ(impact->applied, 0);
  // The recorded question proves that routing found the impact, so the missing application is due
  // to the boundary alone.
  EXPECT_EQ(impact->askedAt, Vector3(150, 150, 0));
}

TEST_F(RoutingTest, ToolsListedTwiceReportOnce) {
  Tool2* t = AddTool<Tool2>("swatch", {100, 100, 100, 100}, "S");
  // Tool and impact both go in twice, as a scene's lists might hold them. Hooking up per entry
  // instead of per object would apply the impact more than once for this tap.
  toolList.push_back(t);
  FakeImpact* impact = AddImpact("S");
  impactList.push_back(impact);
  Build();
  Tap({150, 150});
  EXPECT_EQ(impact->applied, 1);
}

TEST_F(RoutingTest, LockedToolAsksForAVideoAndOnlyATextAnswerUnlocksIt) {
  // Both answers are tried from the same locked start: an empty text must leave everything as it
  // was, any other text here unlocks.
  for (const char* answer : {"", "unlocked"}) {
    SCOPED_TRACE(std::string("callMsg \"") + answer + "\"");
    // gtest has already run SetUp for this test, so each round first takes that state down and
    // builds a new one; the last round's state is left to gtest's own TearDown.
    TearDown();
    SetUp();
    toolList.clear();
    impactList.clear();
    canvas = nullptr;
    Tool2* locked = AddTool<Tool2>("locked", {100, 100, 100, 100}, "Gem3", ToolPurchaseType::WatchVideo);
    // Another tool with the same ID shares the stored lock kind.
    Tool2* twin = AddTool<Tool2>("twin", {300, 100, 100, 100}, "Gem3", ToolPurchaseType::WatchVideo);
    FakeImpact* impact = AddImpact("Gem3");
    Build();
    // "NULL" is only the fallback for an absent key, so this equality proves that the configured
    // kind was written to the store at the start.
    EXPECT_EQ(Preferences::GetString("Gem3", "NULL"), "WatchVideo");
    EXPECT_TRUE(LockShown(*locked));

    Tap({150, 150});
    EXPECT_EQ(impact->applied, 0);
    // Tapping a locked tool turns into exactly one request to the host instead of an application.
    EXPECT_EQ(Sent(), std::vector<std::string>{"ADShowVideo|unLock"});

    Host("callMsg", answer);
    if (std::string(answer).empty()) {
      EXPECT_EQ(locked->toolPurchaseType, ToolPurchaseType::WatchVideo);
      EXPECT_EQ(Preferences::GetString("Gem3", "NULL"), "WatchVideo");
      // The empty answer is silent as well: no alert and no second request.
      EXPECT_TRUE(Sent().empty());
      continue;
    }
    EXPECT_EQ(locked->toolPurchaseType, ToolPurchaseType::Free);
    EXPECT_EQ(Preferences::GetString("Gem3", "NULL"), "Free");
    EXPECT_FALSE(LockShown(*locked));
    EXPECT_EQ(twin->toolPurchaseType, ToolPurchaseType::Free);  // every tool's Init ran again
    EXPECT_FALSE(LockShown(*twin));
    // The alert text is compared to the letter, including its leading blank.
    EXPECT_EQ(Sent(), std::vector<std::string>{"ADShowAlert| Unlocked for successfully"});

    // Now usable: one tap applies once.
    Tap({150, 150});
    EXPECT_EQ(impact->applied, 1);
    EXPECT_TRUE(Sent().empty());
  }
}

TEST_F(RoutingTest, FailedOrMissingAnswerLeavesTheToolLocked) {
  // Has to come after SetUp, which sets English for each test. The language decides the text of
  // the alert checked below.
  services::LanguageManager::mLanguage = services::Language::Chinese;
  Tool2* locked = AddTool<Tool2>("locked", {100, 100, 100, 100}, "Liner2", ToolPurchaseType::InAppPurchase);
  FakeImpact* impact = AddImpact("Liner2");
  Build();
  EXPECT_EQ(Preferences::GetString("Liner2", "NULL"), "InAppPurchase");

  Tap({150, 150});
  // A tool of the InAppPurchase kind sends the same video request on a tap as a WatchVideo one.
  EXPECT_EQ(Sent(), std::vector<std::string>{"ADShowVideo|unLock"});
  // Frames passing without an answer must not settle the request either way.
  for (int i = 0; i < 30; ++i) engine->Frame();  // no answer
  EXPECT_EQ(locked->toolPurchaseType, ToolPurchaseType::InAppPurchase);
  EXPECT_TRUE(LockShown(*locked));

  // A failure shows an alert, leaves the stored kind alone and uses up the waiting request, which
  // is why the text answer further down has no effect.
  Host("callFail", "closed");
  EXPECT_EQ(Sent(), std::vector<std::string>{"ADShowAlert|完整观看视频获取奖励"});
  EXPECT_EQ(locked->toolPurchaseType, ToolPurchaseType::InAppPurchase);
  EXPECT_TRUE(LockShown(*locked));
  EXPECT_EQ(impact->applied, 0);

  // A later text answer finds no waiting request.
  Host("callMsg", "late");
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(locked->toolPurchaseType, ToolPurchaseType::InAppPurchase);
}

TEST_F(RoutingTest, ChineseSuccessAlertAndAnAnswerAfterTheSceneIsGone) {
  services::LanguageManager::mLanguage = services::Language::Chinese;
  AddTool<Tool2>("locked", {100, 100, 100, 100}, "Lash1", ToolPurchaseType::WatchVideo);
  AddImpact("Lash1");
  Build();
  Tap({150, 150});
  EXPECT_EQ(Sent(), std::vector<std::string>{"ADShowVideo|unLock"});
  // The scene goes away; the receiver lives on and the watched video still counts.
  SceneObject::Destroy(&gm->Object());
  for (Tool* t : toolList) SceneObject::Destroy(&t->Object());
  // The frame carries out the destruction, so the answer arrives with neither controller nor tools
  // left.
  engine->Frame();
  Host("callMsg", "ok");
  // With the tool object gone, the unlock can only show in the store under the tool's ID, where
  // the next scene's Init will find it.
  EXPECT_EQ(Preferences::GetString("Lash1", "NULL"), "Free");
  EXPECT_EQ(Sent(), std::vector<std::string>{"ADShowAlert|解锁成功"});
}

TEST_F(RoutingTest, StoredLockKinds) {
  // Nothing stored: the configured kind is written. A known stored kind wins over the configured
  // one in both directions, so "WatchVideo" locks a tool configured as Free. Lower-case "free"
  // ends up rewritten as "Free".
  struct Case {
    const char* stored;  // nullptr: nothing stored
    ToolPurchaseType configured;
    ToolPurchaseType after;
    const char* storedAfter;
  } cases[] = {
      {nullptr, ToolPurchaseType::WatchVideo, ToolPurchaseType::WatchVideo, "WatchVideo"},
      {"Free", ToolPurchaseType::WatchVideo, ToolPurchaseType::Free, "Free"},
      {"WatchVideo", ToolPurchaseType::Free, ToolPurchaseType::WatchVideo, "WatchVideo"},
      {"InAppPurchase", ToolPurchaseType::InAppPurchase, ToolPurchaseType::InAppPurchase, "InAppPurchase"},
      {"free", ToolPurchaseType::Free, ToolPurchaseType::Free, "Free"},
      {nullptr, ToolPurchaseType::None, ToolPurchaseType::None, "None"},
  };
  SceneObject::Create("Database")->AddComponent<DatabaseManager>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(nothing)");
    // All rounds use the key "T", so what the previous round stored has to go first.
    Preferences::DeleteAll();
    if (c.stored) Preferences::SetString("T", c.stored);
    SceneObject* o = Place(Canvas(), "t", {0, 0, 10, 10});
    auto* t = o->AddComponent<Tool2>();
    t->ID = "T";
    t->toolPurchaseType = c.configured;
    t->LockImage = Place(o, "Lock", {0, 0, 5, 5})->GetComponent<Image>();
    // Called by hand, since this test never runs Build and has no controller to do it.
    t->Init();
    EXPECT_EQ(t->toolPurchaseType, c.after);
    EXPECT_EQ(Preferences::GetString("T", "NULL"), c.storedAfter);
    // Only Free hides the lock; None shows it just like the two paid kinds.
    EXPECT_EQ(LockShown(*t), c.after != ToolPurchaseType::Free);
  }
}

TEST_F(RoutingTest, CoinPurchaseNeedsAHundredCoins) {
  // One coin short, exactly the price, and more than enough: 99 stays 99, 100 becomes 0 and 250
  // becomes 150.
  for (int coins : {99, 100, 250}) {
    SCOPED_TRACE(coins);
    TearDown();
    SetUp();
    toolList.clear();
    impactList.clear();
    canvas = nullptr;
    // Must follow the restart above, because TearDown empties the store.
    Preferences::SetInt("COINS", coins);
    Tool2* tool = AddTool<Tool2>("shop", {100, 100, 100, 100}, "Shop", ToolPurchaseType::InAppPurchase);
    AddImpact("Shop");
    // The popups the purchase reports in.
    auto* popup = SceneObject::Create("Popup")->AddComponent<services::GenericPopup>();
    SceneObject* yesNo = SceneObject::Create("YesNo");
    // Created inactive, while the yes/no panel starts active, so the two panel checks at the end
    // each prove a change.
    SceneObject* message = SceneObject::Create("Message", nullptr, false);
    auto* messageText = SceneObject::Create("Msg", message)->AddComponent<Text>();
    popup->PopUpPanel = yesNo;
    popup->PopUpPanel1 = message;
    popup->MessageText1 = messageText;
    Build();
    Tap({150, 150});
    // The purchase names no tool: it applies to the one the tap just before made the last clicked.
    gm->YesPopup();
    bool enough = coins >= 100;
    EXPECT_EQ(Preferences::GetInt("COINS", -1), enough ? coins - 100 : coins);
    EXPECT_EQ(tool->toolPurchaseType, enough ? ToolPurchaseType::Free : ToolPurchaseType::InAppPurchase);
    EXPECT_FALSE(yesNo->ActiveSelf());
    EXPECT_TRUE(message->ActiveSelf());
    EXPECT_EQ(messageText->text, enough ? "You Have Successfully Purchased !" : "You Dont Have Enough Balance !");
  }
}

TEST_F(RoutingTest, RewardedVideoOfTheMediationServiceUnlocksTheLastTool) {
  auto ads = std::make_unique<host::StandInMediation>();
  // Borrowed pointer; Install takes ownership. The service is installed before Build so that the
  // controller finds it when it wires itself.
  host::StandInMediation* service = ads.get();
  host::AdMediation::Install(std::move(ads));
  Tool2* tool = AddTool<Tool2>("locked", {100, 100, 100, 100}, "Eye4", ToolPurchaseType::WatchVideo);
  AddImpact("Eye4");
  Build();
  service->CompleteRewardedVideo();  // nothing clicked yet: nothing to unlock
  EXPECT_EQ(tool->toolPurchaseType, ToolPurchaseType::WatchVideo);
  // The tool is locked, yet the tap still makes it the last clicked tool, and that is the one the
  // finished video unlocks.
  Tap({150, 150});
  service->CompleteRewardedVideo();
  EXPECT_EQ(tool->toolPurchaseType, ToolPurchaseType::Free);
  EXPECT_EQ(Preferences::GetString("Eye4", "NULL"), "Free");
  // The registration ends with the controller.
  SceneObject::Destroy(&gm->Object());
  engine->Frame();
  // Locked again by hand: if the controller's handler were still registered, the next completed
  // video would set it back to Free.
  tool->toolPurchaseType = ToolPurchaseType::WatchVideo;
  service->CompleteRewardedVideo();
  EXPECT_EQ(tool->toolPurchaseType, ToolPurchaseType::WatchVideo);
  EXPECT_EQ(service->rewardedVideoCompleted.Count(), 0u);
}

TEST_F(RoutingTest, ImpactEventsReachTheControllerOnce) {
  AddTool<Tool2>("a", {100, 100, 100, 100}, "A");
  FakeImpact* wash = AddImpact("W", "wash");
  Build();
  auto* list = SceneObject::Create("CheckList")->AddComponent<CheckListScript>();
  gm->chkList = list;
  auto* other = SceneObject::Create("Other")->AddComponent<Character>();
  gm->character2 = other;

  // The impact's events are raised directly here, without a pointer, to test only the controller's
  // side of them.
  wash->ImpactResponce(wash);
  EXPECT_EQ(gm->currentImpact.Get(), wash);
  wash->OnImpactCompleted(wash);
  // The checklist flag is chosen by the impact's CategoryTag, here "wash".
  EXPECT_TRUE(list->wash);
  wash->ImpactClothesResponce(wash);
  EXPECT_EQ(gm->character.Get(), other);

  // dirt and brush complete the cleaning stage; the flags start over.
  FakeImpact dirt, brush;
  dirt.CategoryTag = "dirt";
  brush.CategoryTag = "brush";
  // wash is already set through the controller, so dirt alone leaves the stage unfinished and
  // brush, the third flag, completes it.
  list->UpdateCheckList(&dirt);
  EXPECT_EQ(services::SessionManager::currentScreen, "");
  list->UpdateCheckList(&brush);
  EXPECT_EQ(services::SessionManager::currentScreen, "Screen2");
  EXPECT_FALSE(list->wash || list->dirt || list->brush);
  // currentScreen is static and would otherwise still read "Screen2" in later tests.
  services::SessionManager::Reset();
}

TEST_F(RoutingTest, PauseOpensThePausePanel) {
  Build();
  gm->PausePanel();
  EXPECT_TRUE(shell::UIManager::Instance().GetPanel<shell::PausePanel>());
  // Puts the time scale back to 1 in case pausing changed it, so that later tests run at normal
  // speed.
  Time::SetTimeScale(1);
}

TEST_F(RoutingTest, ActivateToolsShowsTheGroupsOfOneCategory) {
  Tool2* a = AddTool<Tool2>("a", {0, 0, 10, 10}, "A");
  Tool2* b = AddTool<Tool2>("b", {0, 0, 10, 10}, "B");
  a->CategoryTag = "Lips";
  b->CategoryTag = "Eyes";
  Build();
  // Both groups start hidden, so one that is active afterwards was switched on by ActivateTools.
  // "Hair" belongs to no tool and must switch on nothing.
  a->Object().Parent()->SetActive(false);
  b->Object().Parent()->SetActive(false);
  gm->ActivateTools("Hair");
  EXPECT_FALSE(a->Object().Parent()->ActiveSelf());
  gm->ActivateTools("Lips");
  EXPECT_TRUE(a->Object().Parent()->ActiveSelf());
  EXPECT_FALSE(b->Object().Parent()->ActiveSelf());
}

TEST_F(RoutingTest, ANewStrokeNeverJoinsThePreviousOne) {
  // A 600 x 600 mask over the corner of the screen; strokes open its cover.
  auto cover = std::make_shared<Texture2D>(600, 600);
  // The cover starts fully opaque and paintColor has alpha 0, so a pixel with alpha 0 is one that
  // a stroke has touched.
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 600; ++x) cover->SetPixel32(x, y, {200, 150, 150, 255});
  RawImage* colour = Place(Canvas(), "Colour", {0, 0, 600, 600})->AddComponent<RawImage>();
  RawImage* mask = Place(Canvas(), "Mask", {0, 0, 600, 600})->AddComponent<RawImage>();
  auto* painter = SceneObject::Create("Masking")->AddComponent<Masking>();
  painter->paintColor = {0, 0, 0, 0};
  auto brush = [&](const char* name, float x) {
    // Both brushes carry the same ID and so paint through the same Impact14. That shared impact is
    // where a leftover end point could link two strokes.
    Tool14* t = AddTool<Tool14>(name, {x, 40, 40, 80}, "Lipstick");
    SceneObject* tip = SceneObject::Create("Tip", &t->Object());
    tip->GetTransform().SetLocalPosition({20, 80, 0});
    t->Point = tip;
    return t;
  };
  Tool14* left = brush("left", 40);
  brush("right", 500);
  auto* lips = SceneObject::Create("Lips")->AddComponent<Impact14>();
  lips->ID = "Lipstick";
  lips->bgImage = colour;
  lips->maskImage = mask;
  impactList.push_back(lips);
  Build();
  painter->SetMasking(colour, mask, cover, cover);
  // A small brush keeps each mark far narrower than the gap between the two strokes, so the middle
  // can only be opened by a joining line.
  painter->SetBrushSize(6);
  // The mask is 600 pixels wide and high both on screen and as a texture, and starts at the
  // screen's corner, so a screen position serves directly as a pixel index.
  auto opened = [&](Vector2 p) { return painter->Tex()->GetPixel32(int(p.x), int(p.y)).a == 0; };

  // One stroke with the left brush, up to the top of the mask.
  Pointer(M, {60, 80});
  Pointer(B, {60, 80});
  engine->Frame();
  for (float y = 120; y <= 480; y += 20) {
    Pointer(M, {100, y});
    engine->Frame();
  }
  // Read before the release, while the brush still holds the position of its last drag step.
  Vector2 end = left->pointerEventData.position;
  Pointer(E, {100, 480});
  engine->Frame();
  EXPECT_TRUE(opened(end));

  // A finger down on the other brush paints under that finger only: nothing
  // on the way between the two.
  Pointer(M, {520, 80});
  Pointer(B, {520, 80});
  engine->Frame();
  EXPECT_TRUE(opened({520, 80}));
  // Halfway between the last point of the first stroke and the new finger: a line drawn from one
  // to the other would pass through this pixel.
  Vector2 middle = (end + Vector2{520, 80}) / 2;
  EXPECT_FALSE(opened(middle)) << middle.x << "," << middle.y;
  Pointer(E, {520, 80});
  engine->Frame();
}

}  // namespace
