/*
 * Keeps one record per pointer and drives it through move, press and release once a frame. Each
 * raw event first refreshes what lies under the pointer, which sends exits and enters, and then
 * presses, drags or releases using that result. Pointers without an event are refreshed
 * afterwards. Handlers can destroy objects at each step, so targets are kept as Refs, read again
 * after handlers have run, and copied into the event data by Sync just before a call.
 */
#include "core/ui/EventSystem.h"

#include <algorithm>
#include <limits>

#include "core/scene/SceneObject.h"
#include "core/time/Time.h"
#include "core/ui/Camera.h"
#include "core/ui/Raycast.h"
#include "core/ui/Selectable.h"

namespace core {
namespace {

// Set by the first system constructed while it is null. When that one is destroyed, another that
// already exists does not take over.
EventSystem* g_currentEvents = nullptr;

template <class I>
bool HasHandler(const SceneObject& o) {
  for (auto& c : o.Components())
    if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
  return false;
}

// The nearest object from `from` upwards with a live handler of kind I.
template <class I>
SceneObject* FindHandler(SceneObject* from) {
  for (SceneObject* o = from; o; o = o->Parent())
    if (!o->IsDestroyed() && HasHandler<I>(*o)) return o;
  return nullptr;
}

// Calls every live handler of kind I on `target`. Handlers may add, remove or
// destroy components and objects while this runs.
template <class I>
void Execute(SceneObject* target, PointerEventData& data, void (I::*fn)(PointerEventData&)) {
  if (!target || target->IsDestroyed()) return;
  // Works on a snapshot, since a handler may change the component list. Each entry is checked
  // again before its call, so one destroyed or disabled meanwhile is skipped, and one added
  // meanwhile does not get this event.
  std::vector<Ref<Component>> list;
  for (auto& c : target->Components())
    if (dynamic_cast<I*>(c.get())) list.emplace_back(c.get());
  for (auto& r : list) {
    Component* c = r.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    (dynamic_cast<I*>(c)->*fn)(data);
  }
}

std::vector<Ref<SceneObject>> ChainOf(SceneObject* leaf) {
  std::vector<Ref<SceneObject>> chain;
  for (SceneObject* o = leaf; o; o = o->Parent()) chain.emplace_back(o);
  return chain;
}

}  // namespace

EventSystem::EventSystem() {
  if (!g_currentEvents) g_currentEvents = this;
  // Events left from an earlier run must not leak into this one.
  Input::Reset();
}

EventSystem::~EventSystem() {
  if (g_currentEvents == this) g_currentEvents = nullptr;
}

EventSystem* EventSystem::Current() { return g_currentEvents; }

void EventSystem::Shutdown() {
  // Drops all state without calling handlers: no up, exit or deselect is sent.
  pointers_.clear();
  selected_.Reset();
}

// The event data holds plain pointers; refilling them from the Refs keeps a handler from seeing an
// object destroyed by the one before.
void EventSystem::Sync(Pointer& p) {
  p.data.pointerPress = p.press.Get();
  p.data.rawPointerPress = p.rawPress.Get();
  p.data.pointerDrag = p.drag.Get();
  p.data.pointerEnter = p.enter.Get();
}

void EventSystem::Update() {
  if (g_currentEvents != this) return;
  uint64_t frame = Time::FrameCount();
  if (frame == lastFrame_) return;  // one pass per frame
  // Set before any handler runs, so a nested Update in the same frame returns above.
  lastFrame_ = frame;

  const std::vector<PointerEvent> events = Input::FrameEvents();  // handlers may inject more
  std::vector<int> touched;
  for (const PointerEvent& e : events) {
    Process(e);
    touched.push_back(e.pointerId);
  }
  // Widgets move and appear under a pointer that stands still.
  for (auto& [id, p] : pointers_)
    if (std::find(touched.begin(), touched.end(), id) == touched.end()) Refresh(p);
}

double EventSystem::SecondsUntilDue() const {
  for (const auto& [id, p] : pointers_)
    if (p.pressed) return 0;
  return std::numeric_limits<double>::infinity();
}

void EventSystem::Process(const PointerEvent& e) {
  auto [it, added] = pointers_.try_emplace(e.pointerId);
  Pointer& p = it->second;
  // Starting at the event's own position makes the first delta zero instead of a jump from the
  // default position.
  if (added) {
    p.data.pointerId = e.pointerId;
    p.data.position = e.position;
  }
  switch (e.phase) {
    case PointerPhase::Began:
      // Has to precede Move, which would otherwise drag the old press to the new position.
      if (p.pressed) Release(p, true);  // a press without its release: end it quietly
      Move(p, e.position);
      Press(p);
      break;
    case PointerPhase::Moved:
    case PointerPhase::Stationary:
      Move(p, e.position);
      break;
    case PointerPhase::Ended:
    case PointerPhase::Canceled:
      // Moves first, so a drag gets its last step and the click test in Release sees what is under
      // the final position.
      Move(p, e.position);
      if (p.pressed) Release(p, e.phase == PointerPhase::Canceled);
      if (e.pointerId != 0) {  // a lifted finger is gone; the mouse stays
        // Sends the remaining exits while the record still exists; `p` is invalid after the erase.
        Hover(p, nullptr);
        pointers_.erase(e.pointerId);
      }
      break;
  }
}

void EventSystem::Refresh(Pointer& p) {
  std::vector<RaycastHit> hits = Raycaster::RaycastAll(p.data.position);
  p.data.enterEventCamera = hits.empty() ? nullptr : hits.front().camera;
  Hover(p, hits.empty() ? nullptr : hits.front().object);
}

void EventSystem::Move(Pointer& p, Vector2 position) {
  p.data.delta = position - p.data.position;
  p.data.position = position;
  Refresh(p);
  if (!p.pressed || (p.data.delta.x == 0 && p.data.delta.y == 0)) return;

  SceneObject* drag = p.drag.Get();
  if (!drag) return;
  if (!p.data.dragging) {
    Vector2 d = p.data.position - p.data.pressPosition;
    float t = pixelDragThreshold;
    // Compares squares to spare a root. With a threshold of 10, an offset of (6, 7) gives 85 < 100
    // and waits, while (6, 8) gives 100 and begins the drag.
    if (p.data.useDragThreshold && d.x * d.x + d.y * d.y < t * t) return;
    Sync(p);
    Execute<IBeginDragHandler>(drag, p.data, &IBeginDragHandler::OnBeginDrag);
    // Set after the call, so IsDragging is still false inside OnBeginDrag.
    p.data.dragging = true;
  }
  // The drag belongs to another object than the press: the press is over.
  SceneObject* press = p.press.Get();
  // Happens once per press, as both conditions are cleared below. If one object takes both press
  // and drag, the press stays and can still end in a click.
  if (press != drag && (press || p.data.eligibleForClick)) {
    Sync(p);
    if (press) Execute<IPointerUpHandler>(press, p.data, &IPointerUpHandler::OnPointerUp);
    p.data.eligibleForClick = false;
    p.press.Reset();
    p.rawPress.Reset();
  }
  // Read again because the handlers above may have destroyed the dragged object.
  drag = p.drag.Get();
  if (!drag) return;
  Sync(p);
  Execute<IDragHandler>(drag, p.data, &IDragHandler::OnDrag);
}

// Uses the same down-then-click fallback as Press; the two have to stay in step.
SceneObject* EventSystem::PressTargetAt(Vector2 screen) {
  auto hits = Raycaster::RaycastAll(screen);
  SceneObject* hit = hits.empty() ? nullptr : hits.front().object;
  SceneObject* down = FindHandler<IPointerDownHandler>(hit);
  return down ? down : FindHandler<IPointerClickHandler>(hit);
}

void EventSystem::Press(Pointer& p) {
  // Process calls Move just before, so this hit is current and no second raycast is needed.
  SceneObject* hit = p.enter.Get();
  p.data.pressPosition = p.data.position;
  p.data.pressEventCamera = p.data.enterEventCamera;
  p.data.delta = {0, 0};
  p.data.dragging = false;
  p.data.useDragThreshold = true;
  p.data.eligibleForClick = true;
  p.data.used = false;
  p.pressed = true;

  // Selection moves to what was pressed, or goes away.
  SceneObject* sel = FindHandler<ISelectHandler>(hit);
  if (sel) {
    Selectable* s = sel->GetComponent<Selectable>();
    // Pressing a Selectable that is not interactable clears the selection instead of keeping the
    // old one.
    if (s && !s->IsInteractable()) sel = nullptr;
  }
  if (sel != selected_.Get()) SetSelected(sel, &p);

  SceneObject* down = FindHandler<IPointerDownHandler>(hit);
  SceneObject* press = down ? down : FindHandler<IPointerClickHandler>(hit);
  double now = Time::RealTime();
  // Measured from the previous press on the same object: with 0.3, presses at 1.0, 1.2 and 1.6
  // seconds count 1, 2 and 1.
  if (press && press == p.lastPress.Get() && now - p.data.clickTime < multiClickTime) ++p.data.clickCount;
  else p.data.clickCount = 1;
  p.data.clickTime = now;
  p.press.Reset(press);
  p.rawPress.Reset(hit);
  p.lastPress.Reset(press);
  p.drag.Reset(FindHandler<IDragHandler>(hit));

  // An object chosen only for its click handler becomes the press target but gets no down event.
  if (down) {
    Sync(p);
    Execute<IPointerDownHandler>(down, p.data, &IPointerDownHandler::OnPointerDown);
  }
  if (SceneObject* drag = p.drag.Get()) {
    Sync(p);
    Execute<IInitializePotentialDragHandler>(drag, p.data,
                                             &IInitializePotentialDragHandler::OnInitializePotentialDrag);
  }
}

void EventSystem::Release(Pointer& p, bool canceled) {
  Sync(p);
  if (SceneObject* press = p.press.Get()) {
    Execute<IPointerUpHandler>(press, p.data, &IPointerUpHandler::OnPointerUp);
    // Looked up after the up handler, which may have changed the tree. If a child took the down
    // and only its parent handles clicks, the two differ and no click is sent.
    SceneObject* clickTarget = FindHandler<IPointerClickHandler>(p.enter.Get());
    if (!canceled && p.data.eligibleForClick && clickTarget == press) {
      Sync(p);
      Execute<IPointerClickHandler>(press, p.data, &IPointerClickHandler::OnPointerClick);
    }
  }
  if (p.data.dragging)
    if (SceneObject* drag = p.drag.Get()) {
      Sync(p);
      Execute<IEndDragHandler>(drag, p.data, &IEndDragHandler::OnEndDrag);
    }
  p.data.eligibleForClick = false;
  p.data.dragging = false;
  p.pressed = false;
  p.press.Reset();
  p.rawPress.Reset();
  p.drag.Reset();
  Sync(p);
}

void EventSystem::Hover(Pointer& p, SceneObject* hit) {
  std::vector<Ref<SceneObject>> fresh = ChainOf(hit);
  auto contains = [](const std::vector<Ref<SceneObject>>& chain, SceneObject* o) {
    return std::any_of(chain.begin(), chain.end(), [o](const Ref<SceneObject>& r) { return r.Get() == o; });
  };
  // Decided before any handler runs: handlers may change the tree.
  std::vector<Ref<SceneObject>> leaving, entering;
  // Going from child B to its sibling C under A compares chain B, A with C, A: B gets an exit, C
  // an enter, and A nothing.
  for (auto& r : p.hovered)
    if (SceneObject* o = r.Get(); o && !contains(fresh, o)) leaving.push_back(r);
  for (auto& r : fresh)
    if (SceneObject* o = r.Get(); o && !contains(p.hovered, o)) entering.push_back(r);
  p.hovered = std::move(fresh);
  p.enter.Reset(hit);
  // Innermost first, leaves before enters.
  for (auto& r : leaving) {
    Sync(p);
    Execute<IPointerExitHandler>(r.Get(), p.data, &IPointerExitHandler::OnPointerExit);
  }
  for (auto& r : entering) {
    Sync(p);
    Execute<IPointerEnterHandler>(r.Get(), p.data, &IPointerEnterHandler::OnPointerEnter);
  }
}

void EventSystem::SetSelected(SceneObject* obj) { SetSelected(obj, nullptr); }

void EventSystem::SetSelected(SceneObject* obj, Pointer* p) {
  if (obj == selected_.Get()) return;
  PointerEventData none;
  PointerEventData& data = p ? p->data : none;
  SceneObject* old = selected_.Get();
  // Replaced before the handlers run, so CurrentSelected already gives the new object during
  // OnDeselect.
  selected_.Reset(obj);
  if (p) Sync(*p);
  if (old) Execute<IDeselectHandler>(old, data, &IDeselectHandler::OnDeselect);
  // A deselect handler may have picked another selection.
  if (obj && selected_.Get() == obj) Execute<ISelectHandler>(obj, data, &ISelectHandler::OnSelect);
}

SceneObject* EventSystem::PointerEnter(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : it->second.enter.Get();
}

SceneObject* EventSystem::PointerPress(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : it->second.press.Get();
}

SceneObject* EventSystem::PointerDrag(int pointerId) const {
  auto it = pointers_.find(pointerId);
  // A press may already have found a drag target; it is reported only once the drag has begun.
  return it == pointers_.end() || !it->second.data.dragging ? nullptr : it->second.drag.Get();
}

bool EventSystem::IsDragging(int pointerId) const { return PointerDrag(pointerId) != nullptr; }

bool EventSystem::IsPointerOverObject() const {
  return std::any_of(pointers_.begin(), pointers_.end(), [](const auto& kv) { return kv.second.enter.Get(); });
}

bool EventSystem::ScreenToLocal(const Transform& rect, Vector2 screen, const Camera* cam, Vector2& local) {
  return Camera::ScreenPointToLocalPointInRectangle(rect, screen, cam, local);
}

}  // namespace core
