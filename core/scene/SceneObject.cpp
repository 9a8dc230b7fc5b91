/*
 * Runs the object tree: ownership, activation, moves, lookups and destruction. An object sits in
 * its parent's children_ or in a scene's roots_, and Detach takes it out of that list so that
 * SetParent or DontDestroyOnLoad can put it in another. Calls that may change the active state
 * compare ActiveInHierarchy before and after, and let ActivationChanged run the hooks only on a
 * difference. Destruction has two steps: objects and components are marked dead and cut off from
 * updates at once, then queued with the engine.
 */
#include "core/scene/SceneObject.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/scene/Scene.h"
#include "core/time/Routine.h"
#include "core/util/Log.h"

namespace core {

SceneObject::SceneObject(std::string n) : name(std::move(n)), transform_(*this) {}

SceneObject::~SceneObject() {
  MarkDead();
  // Children first, then our components (their destructors may look at us).
  children_.clear();
  components_.clear();
}

SceneObject* SceneObject::Create(std::string name, SceneObject* parent, bool active) {
  // The constructor is private, which std::make_unique cannot reach.
  std::unique_ptr<SceneObject> obj(new SceneObject(std::move(name)));
  obj->activeSelf_ = active;
  SceneObject* raw = obj.get();
  if (parent) {
    obj->parent_ = parent;
    parent->children_.push_back(std::move(obj));
  } else {
    Scenes::Active().AddRoot(std::move(obj));
  }
  return raw;
}

bool SceneObject::ActiveInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_ || o->destroyed_) return false;
  return true;
}

void SceneObject::SetActive(bool on) {
  if (activeSelf_ == on || destroyed_) return;
  bool was = ActiveInHierarchy();
  activeSelf_ = on;
  bool now = ActiveInHierarchy();
  // Below an inactive parent both values are false, so the flag changes but no hook runs.
  if (was != now) ActivationChanged(now);
}

// Brings this object's components in line with the new state, then goes down the tree, so a
// parent's hooks run before its children's. The awoken_ and enabledCalled_ flags keep a component
// that was added by a hook, and already served by Attach, from getting its hooks twice.
void SceneObject::ActivationChanged(bool nowActive) {
  Engine& engine = Engine::Get();
  // Index loops: hooks may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_ || destroyed_) continue;
    if (nowActive) {
      if (!ActiveInHierarchy()) return;  // a hook deactivated us again
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
      }
      // Checked afresh, since Awake may have disabled or destroyed the component or deactivated
      // the object.
      if (c->enabled_ && !c->enabledCalled_ && !c->destroyed_ && ActiveInHierarchy()) {
        c->enabledCalled_ = true;
        engine.RegisterUpdate(c);
        if (!c->started_) engine.QueueStart(c);
        c->OnEnable();
      }
    } else if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      engine.UnregisterUpdate(c);
      engine.Routines().StopAll(c);
      c->OnDisable();
    }
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    SceneObject* ch = children_[i].get();
    // A child switched off by its own flag was inactive before and stays so, hence its whole
    // subtree is skipped.
    if (ch->activeSelf_ && !ch->destroyed_) ch->ActivationChanged(nowActive);
  }
}

Component* SceneObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->object_ = this;
  components_.push_back(std::move(c));
  // In an inactive hierarchy no hook runs here; Awake waits for ActivationChanged.
  if (ActiveInHierarchy()) {
    raw->awoken_ = true;
    raw->Awake();
    if (raw->enabled_ && !raw->destroyed_ && ActiveInHierarchy()) {
      raw->enabledCalled_ = true;
      Engine::Get().RegisterUpdate(raw);
      Engine::Get().QueueStart(raw);
      raw->OnEnable();
    }
  }
  return raw;
}

Component* SceneObject::GetComponentByTypeName(std::string_view type) const {
  for (auto& c : components_)
    if (!c->destroyed_ && c->TypeName() == type) return c.get();
  return nullptr;
}

Scene* SceneObject::OwnerScene() const {
  const SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->scene_;
}

// Hands ownership of this object to the caller, who must store it, as dropping the result deletes
// the object. Null means that no list held it.
std::unique_ptr<SceneObject> SceneObject::Detach() {
  std::unique_ptr<SceneObject> self;
  if (parent_) {
    auto& list = parent_->children_;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    if (it != list.end()) {
      self = std::move(*it);
      list.erase(it);
    }
    parent_ = nullptr;
  } else if (scene_) {
    self = scene_->TakeRoot(this);
  }
  return self;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
  if (destroyed_ || parent == parent_) return;
  // Starts at the new parent itself, so making an object its own child is refused too. A cycle
  // would make the walks up parent_ endless.
  for (SceneObject* p = parent; p; p = p->parent_)
    if (p == this) {
      Log::Warning("SetParent: " + name + " cannot become a child of its own descendant");
      return;
    }
  // World placement and scene are read before Detach, which clears the links they may depend on.
  Vector3 worldPos = transform_.Position();
  float worldRot = transform_.Rotation();
  bool was = ActiveInHierarchy();
  Scene* scene = OwnerScene();
  std::unique_ptr<SceneObject> self = Detach();
  if (!self) return;
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(std::move(self));
  } else {
    (scene ? *scene : Scenes::Active()).AddRoot(std::move(self));
  }
  if (worldPositionStays) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
  }
  bool now = ActiveInHierarchy();
  if (was != now) ActivationChanged(now);
}

size_t SceneObject::SiblingIndex() const {
  const auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (!list) return 0;
  for (size_t i = 0; i < list->size(); ++i)
    if ((*list)[i].get() == this) return i;
  return 0;
}

void SceneObject::SetSiblingIndex(size_t index) {
  auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (!list) return;
  size_t from = SiblingIndex();
  // The index is the final position, counted after removal. In a, b, c, d, moving a to 2 leaves b,
  // c, d and inserts before d, giving b, c, a, d. A larger index is cut to 3, which appends.
  index = std::min(index, list->size() - 1);
  auto self = std::move((*list)[from]);
  list->erase(list->begin() + static_cast<long>(from));
  list->insert(list->begin() + static_cast<long>(index), std::move(self));
}

// The cast gives the largest size_t, which SetSiblingIndex cuts to the last position.
void SceneObject::SetAsLastSibling() { SetSiblingIndex(static_cast<size_t>(-1)); }

// Goes down one name at a time and takes the first live child that matches, without trying a later
// one of the same name. Empty parts are skipped, so "a//b" equals "a/b" and an empty path returns
// this object. Inactive children are found too.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const SceneObject* next = nullptr;
    for (auto& ch : cur->children_)
      if (!ch->destroyed_ && ch->name == part) { next = ch.get(); break; }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<SceneObject*>(cur);
}

std::string SceneObject::Path() const {
  std::string p = "/" + name;
  // Built from the leaf up: "/playBtn", then "/MainPanel/playBtn", then
  // "/Canvas/MainPanel/playBtn".
  for (const SceneObject* o = parent_; o; o = o->parent_) p = "/" + o->name + p;
  return p;
}

void SceneObject::DontDestroyOnLoad() {
  SceneObject* root = this;
  while (root->parent_) root = root->parent_;
  // A repeated call ends here, which also keeps the root's place among the survivors.
  if (root->scene_ == &Scenes::Survivors()) return;
  if (root != this) Log::Debug("DontDestroyOnLoad: moving root " + root->name + " of " + name);
  std::unique_ptr<SceneObject> self = root->Detach();
  if (self) Scenes::Survivors().AddRoot(std::move(self));
}

// Marks the whole subtree without freeing anything or running OnDisable or OnDestroy itself. The
// early return keeps a subtree that is already marked from being handled again.
void SceneObject::MarkDestroyed() {
  if (destroyed_) return;
  Engine& engine = Engine::Get();
  destroyed_ = true;
  MarkDead();
  for (auto& c : components_) {
    if (c->destroyed_) continue;
    c->Kill();  // refs to it read empty at once
    engine.UnregisterUpdate(c.get());
    engine.Routines().StopAll(c.get());
  }
  for (auto& ch : children_) ch->MarkDestroyed();
}

void SceneObject::Destroy(SceneObject* obj) {
  if (!obj || obj->destroyed_) return;
  obj->MarkDestroyed();
  // Only the top object is queued; its children and components belong to it and go when it is
  // deleted.
  Engine::Get().QueueDestroy(obj);
}

void SceneObject::Destroy(Component* c) {
  if (!c || c->destroyed_) return;
  Engine& engine = Engine::Get();
  // Makes a second Destroy a no-op and hides the component from GetComponent until it is freed.
  c->destroyed_ = true;
  c->Kill();
  engine.UnregisterUpdate(c);
  engine.Routines().StopAll(c);
  engine.QueueDestroy(c);
}

// The unused flag sets this apart from the member Find, since a static and a non-static method
// cannot share the same parameter types.
SceneObject* SceneObject::Find(std::string_view nameOrPath, bool global) {
  (void)global;
  if (!nameOrPath.empty() && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
  // A path also finds inactive objects, while the plain-name search below accepts only active
  // ones. Both try the active scene before the survivors.
  if (nameOrPath.find('/') != std::string_view::npos) {
    if (auto* o = Scenes::Active().Find(nameOrPath)) return o;
    return Scenes::Survivors().Find(nameOrPath);
  }
  // A plain name: search every live object, depth first.
  SceneObject* found = nullptr;
  std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
    if (found || o.destroyed_) return;
    if (o.name == nameOrPath && o.ActiveInHierarchy()) { found = &o; return; }
    for (auto& ch : o.children_) walk(*ch);
  };
  ForEachRoot(walk);
  return found;
}

std::vector<SceneObject*> SceneObject::FindAllWithTag(std::string_view tag) {
  std::vector<SceneObject*> out;
  std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
    // Nothing below an inactive object can be active, so the whole branch is left out.
    if (o.destroyed_ || !o.ActiveInHierarchy()) return;
    if (o.tag == tag) out.push_back(&o);
    for (auto& ch : o.children_) walk(*ch);
  };
  ForEachRoot(walk);
  return out;
}

SceneObject* SceneObject::FindWithTag(std::string_view tag) {
  auto all = FindAllWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

void SceneObject::ForEachRoot(const std::function<void(SceneObject&)>& fn) {
  for (Scene* s : {&Scenes::Active(), &Scenes::Survivors()}) {
    // Index loop: fn may add roots.
    for (size_t i = 0; i < s->Roots().size(); ++i) {
      // Fetched anew on each pass, because a root added by fn may move the vector's storage.
      SceneObject* r = s->Roots()[i].get();
      if (!r->destroyed_) fn(*r);
    }
  }
}


}  // namespace core
