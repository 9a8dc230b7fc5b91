/*
 * Turns JSON scene and template files into scene objects in two stages. Load parses a file, has
 * Checker verify its shape together with the templates it names, and caches the result as a
 * Blueprint, making no objects. Builder then walks a Blueprint and creates objects, while a Scope
 * per file collects references between them until that file's tree is complete. Roots are built
 * inactive and get their active flag last, so components wake with their references set. A failure
 * at either stage gives one message with the file and object path, and half-built trees are
 * destroyed.
 */
#include "core/data/DataFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "core/assets/Resources.h"
#include "core/Engine.h"
#include "core/data/Registry.h"
#include "core/scene/Scene.h"
#include "core/scene/SceneObject.h"
#include "core/util/Json.h"
#include "core/util/Log.h"

namespace core {
namespace {

namespace fs = std::filesystem;

// One file in its parsed and checked form.
struct Blueprint {
  std::string path;  // "UI/DemoPanel"
  std::string file;  // "UI/DemoPanel.json", for messages
  bool scene = false;
  Json doc;
  // Templates named by "template" keys, already loaded and checked.
  std::map<std::string, std::shared_ptr<const Blueprint>, std::less<>> nested;
  // A scene's "prepare": templates it shows as it starts, whose pictures a
  // switch to it gets ready with its own.
  std::vector<std::shared_ptr<const Blueprint>> prepared;

  // Load has checked that a template has "root" and a scene has "objects". Asking a Blueprint of
  // the other kind throws, because at() finds no such key.
  const Json& Root() const { return doc.at("root"); }
  const Json& Objects() const { return doc.at("objects"); }
};

using Cache = std::map<std::string, std::shared_ptr<const Blueprint>, std::less<>>;
// Holds only files that passed every check, keyed by path without extension. A file that failed is
// not remembered, so the next request reads it again.
Cache& Parsed() {
  static Cache cache;
  return cache;
}

const std::set<std::string, std::less<>> kObjectKeys = {"name",       "tag",      "active",   "transform", "rect",
                                                        "components", "children", "template", "overrides"};

// Both bounds are inclusive: with lo 2 and hi 3, [1, 2] and [1, 2, 3] pass, while [1] and [1, "2"]
// do not. Code that indexes such a list later relies on this check.
bool IsVector(const Json& j, size_t lo, size_t hi) {
  if (!j.is_array() || j.size() < lo || j.size() > hi) return false;
  return std::all_of(j.begin(), j.end(), [](const Json& v) { return v.is_number(); });
}

Vector2 V2(const Json& j) { return {j[0].get<float>(), j[1].get<float>()}; }

// A template's root may itself be a copy of another template without a name
// of its own.
std::string RootName(const Blueprint& bp) {
  // Follows unnamed roots down to the first one with a name: if the root of A only says it copies
  // B, and the root of B is called "Panel", the answer is "Panel". The recursion ends because a
  // cycle is refused before a Blueprint is finished.
  const Json& root = bp.Root();
  if (auto n = root.find("name"); n != root.end()) return n->get<std::string>();
  return RootName(*bp.nested.at(root.at("template").get<std::string>()));
}

// ---- checking a file's shape (no objects are made) -------------------------

std::shared_ptr<const Blueprint> Load(std::string_view path, bool scene, std::vector<std::string>& stack,
                                      std::string& err);

// Checks one file's objects and fills its Blueprint's nested templates on the way. The stack is
// shared with the Load calls it makes and lists the files whose check is still running, outermost
// first.
class Checker {
 public:
  Checker(Blueprint& bp, std::vector<std::string>& stack) : bp_(bp), stack_(stack) {}

  // Stops at the first fault and leaves its message in err. Builder reads names, templates and
  // lists without testing them again, so whatever it takes for granted has to be refused here.
  bool Object(const Json& d, const std::string& parentPath, std::string& err) {
    if (!d.is_object()) return Fail(parentPath, "expected an object description", err);
    std::string path = parentPath + "/";
    auto name = d.find("name");
    if (name != d.end()) {
      if (!ValidName(*name)) return Fail(parentPath, "\"name\" must be a non-empty text without '/'", err);
      path += name->get<std::string>();
    } else if (!d.contains("template")) {
      return Fail(parentPath + "/?", "missing \"name\"", err);
    }
    for (auto& [key, value] : d.items())
      if (!kObjectKeys.count(key)) return Fail(path, "unknown key \"" + key + "\"", err);

    auto tmpl = d.find("template");
    if (tmpl != d.end()) {
      if (!tmpl->is_string()) return Fail(path, "\"template\" must be a template path", err);
      const std::string& t = tmpl->get_ref<const std::string&>();
      if (name == d.end()) path = parentPath + "/(copy of " + t + ")";
      if (!bp_.nested.count(t)) {
        // A file still being checked is not in the cache, so without this test two templates
        // naming each other would load each other without end. If UI/A names UI/B and UI/B names
        // UI/A, the stack is UI/A, UI/B and the message reads "UI/A -> UI/B -> UI/A".
        if (std::find(stack_.begin(), stack_.end(), t) != stack_.end()) {
          std::string cycle;
          for (auto it = std::find(stack_.begin(), stack_.end(), t); it != stack_.end(); ++it) cycle += *it + " -> ";
          return Fail(path, "template cycle: " + cycle + t, err);
        }
        std::string inner;
        auto nb = Load(t, false, stack_, inner);
        if (!nb) return Fail(path, "template " + t + ": " + inner, err);
        bp_.nested.emplace(t, std::move(nb));
      }
      if (name == d.end()) path = parentPath + "/" + RootName(*bp_.nested.at(t));
    }
    if (auto tag = d.find("tag"); tag != d.end() && !tag->is_string())
      return Fail(path, "\"tag\" must be a text", err);
    if (auto active = d.find("active"); active != d.end() && !active->is_boolean())
      return Fail(path, "\"active\" must be true or false", err);
    if (!Transform(d, path, err)) return false;

    if (auto comps = d.find("components"); comps != d.end()) {
      if (!comps->is_array()) return Fail(path, "\"components\" must be a list", err);
      for (auto& c : *comps)
        if (!Component(c, path, err)) return false;
    }
    if (auto over = d.find("overrides"); over != d.end()) {
      if (tmpl == d.end()) return Fail(path, "\"overrides\" needs a \"template\"", err);
      if (!over->is_object()) return Fail(path, "\"overrides\" must map object paths to components", err);
      // Only the form of the changes is checked. Whether the target path exists in the copy, and
      // whether that object has the component, is found out when the copy is built.
      for (auto& [target, change] : over->items()) {
        const std::string where = path + " (overrides \"" + target + "\")";
        if (!change.is_object())
          return Fail(path, "overrides \"" + target + "\": expected {\"Type\": {fields}}", err);
        for (auto& [key, value] : change.items()) {
          if (key == "name") {
            if (!ValidName(value)) return Fail(where, "\"name\" must be a non-empty text without '/'", err);
          } else if (key == "rect") {
            if (!Rect(value, where, err)) return false;
          } else {
            // Wrapped in the {"Type": {fields}} form of a "components" entry, so that both places
            // go through the same check of type and field names.
            Json one = Json::object();
            one[key] = value;
            if (!Component(one, where, err)) return false;
          }
        }
      }
    }
    if (auto children = d.find("children"); children != d.end()) {
      if (!children->is_array()) return Fail(path, "\"children\" must be a list", err);
      for (auto& ch : *children)
        if (!Object(ch, path, err)) return false;
    }
    return true;
  }

 private:
  // Returns false so that a check can report and leave in one statement. An empty path stands for
  // the top of the file and is shown as "/".
  bool Fail(const std::string& path, const std::string& what, std::string& err) {
    err = bp_.file + ": " + (path.empty() ? "/" : path) + ": " + what;
    return false;
  }

  bool Transform(const Json& d, const std::string& path, std::string& err) {
    auto tr = d.find("transform");
    if (tr != d.end()) {
      if (!tr->is_object()) return Fail(path, "\"transform\" must be an object", err);
      for (auto& [key, v] : tr->items()) {
        // A rotation is one number or three angles, and a scale is one number or two to three
        // factors. The result for an unknown key is false too, so the key itself is tested first
        // below to give the more exact message.
        bool ok = key == "position"   ? IsVector(v, 2, 3)
                  : key == "rotation" ? v.is_number() || IsVector(v, 3, 3)
                  : key == "scale"    ? v.is_number() || IsVector(v, 2, 3)
                                      : false;
        if (key != "position" && key != "rotation" && key != "scale")
          return Fail(path, "transform: unknown key \"" + key + "\"", err);
        if (!ok) return Fail(path, "transform." + key + ": expected a number or a list of numbers", err);
      }
    }
    auto rect = d.find("rect");
    if (rect != d.end()) {
      if (!Rect(*rect, path, err)) return false;
      // Both would set the place of the object, so giving the two together is refused instead of
      // letting one silently win. Rotation and scale may still stand beside a rect.
      if (tr != d.end() && tr->contains("position"))
        return Fail(path, "transform.position: an object with a \"rect\" is placed by rect.anchoredPosition", err);
    }
    return true;
  }

  static bool ValidName(const Json& n) {
    return n.is_string() && !n.get_ref<const std::string&>().empty() &&
           n.get_ref<const std::string&>().find('/') == std::string::npos;
  }

  bool Rect(const Json& rect, const std::string& path, std::string& err) {
    if (!rect.is_object()) return Fail(path, "\"rect\" must be an object", err);
    for (auto& [key, v] : rect.items()) {
      if (key != "anchorMin" && key != "anchorMax" && key != "pivot" && key != "anchoredPosition" &&
          key != "sizeDelta")
        return Fail(path, "rect: unknown key \"" + key + "\"", err);
      if (!IsVector(v, 2, 2)) return Fail(path, "rect." + key + ": expected a list of 2 numbers", err);
    }
    return true;
  }

  // Looks at type and field names only. A value of the wrong kind passes here and is reported by
  // the field's reader during the build. Types must be registered before a file using them is
  // loaded, or they count as unknown.
  bool Component(const Json& c, const std::string& path, std::string& err) {
    if (!c.is_object() || c.size() != 1)
      return Fail(path, "a component is written {\"Type\": {fields}}", err);
    const std::string& type = c.begin().key();
    const Json& fields = c.begin().value();
    const TypeInfo* info = Engine::Get().Types().Find(type);
    if (!info) return Fail(path, "unknown component type \"" + type + "\"", err);
    if (!fields.is_object()) return Fail(path, type + ": the fields must be an object", err);
    for (auto& [field, value] : fields.items())
      if (!info->FindField(field)) return Fail(path, type + "." + field + ": unknown field", err);
    return true;
  }

  Blueprint& bp_;
  std::vector<std::string>& stack_;
};

// Returns the checked form of a file, from the cache when it is there. Templates it names are
// loaded through the same function and enter the cache on their own, so they stay cached even when
// the file naming them turns out to be faulty. On failure the result is null and err says why.
std::shared_ptr<const Blueprint> Load(std::string_view path, bool scene, std::vector<std::string>& stack,
                                      std::string& err) {
  auto& cache = Parsed();
  if (auto it = cache.find(path); it != cache.end()) {
    // One path has one kind. Asking for the cached scene "scenes/Main" as a template gives
    // "scenes/Main.json: is a scene file, not a template".
    if (it->second->scene != scene) {
      err = it->second->file + ": is a " + (scene ? "template" : "scene") + " file, not a " +
            (scene ? "scene" : "template");
      return nullptr;
    }
    return it->second;
  }
  auto bp = std::make_shared<Blueprint>();
  bp->path = std::string(path);
  bp->file = bp->path + ".json";
  bp->scene = scene;
  fs::path file = path.empty() ? fs::path{} : Resources::Find(path, {".json"});
  if (file.empty()) {
    err = bp->file + ": no such file under the assets folder";
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) {
    err = bp->file + ": cannot be read";
    return nullptr;
  }
  std::string parseError;
  if (!ParseJson(text.str(), bp->doc, &parseError)) {
    // nlohmann's messages start with an id in brackets the reader needs not see.
    if (size_t close = parseError.find("] "); parseError.rfind("[json.exception", 0) == 0 && close != std::string::npos)
      parseError = parseError.substr(close + 2);
    err = bp->file + ": not valid JSON: " + parseError;
    return nullptr;
  }
  if (!bp->doc.is_object()) {
    err = bp->file + ": expected an object at the top";
    return nullptr;
  }
  // A misspelt key would otherwise be ignored without a word. "prepare" is accepted in scene files
  // only.
  for (auto& [key, v] : bp->doc.items())
    if (key != (scene ? "objects" : "root") && !(scene && key == "prepare")) {
      err = bp->file + ": unknown key \"" + key + "\" at the top (a " + (scene ? "scene" : "template") +
            " file has only \"" + (scene ? "objects" : "root") + "\")";
      return nullptr;
    }

  // Pushed before the check, so that templates loaded from inside it can see this file. The
  // returns above come before the push and those below after the pop, which keeps the stack
  // balanced on success and on failure.
  stack.push_back(bp->path);
  Checker check(*bp, stack);
  bool ok = true;
  if (scene) {
    auto objects = bp->doc.find("objects");
    if (objects == bp->doc.end() || !objects->is_array()) {
      err = bp->file + ": expected \"objects\": a list of root objects";
      ok = false;
    } else {
      for (auto& o : *objects)
        if (!(ok = check.Object(o, "", err))) break;
    }
    // Prepared templates go through the full check, so a faulty one fails the whole scene even
    // though building the scene makes no copy of it from this list.
    if (auto prepare = bp->doc.find("prepare"); ok && prepare != bp->doc.end()) {
      if (!prepare->is_array()) {
        err = bp->file + ": \"prepare\" must be a list of template paths";
        ok = false;
      }
      for (size_t i = 0; ok && i < prepare->size(); ++i) {
        const Json& t = (*prepare)[i];
        std::string inner;
        auto nb = t.is_string() ? Load(t.get<std::string>(), false, stack, inner) : nullptr;
        if (!nb) {
          err = bp->file + ": prepare[" + std::to_string(i) + "]: " +
                (t.is_string() ? "template " + t.get<std::string>() + ": " + inner : "expected a template path");
          ok = false;
        } else {
          bp->prepared.push_back(std::move(nb));
        }
      }
    }
  } else {
    auto root = bp->doc.find("root");
    if (root == bp->doc.end()) {
      err = bp->file + ": expected \"root\": the template's root object";
      // Caught before Object runs, so the message names the root "/" and not the "/?" used for a
      // nameless object further down.
      ok = false;
    } else if (root->is_object() && !root->contains("name") && !root->contains("template")) {
      err = bp->file + ": /: the root object needs a \"name\"";
      ok = false;
    } else {
      ok = check.Object(*root, "", err);
    }
  }
  stack.pop_back();
  if (!ok) return nullptr;
  // Stored only now that everything has passed. Later users share this one copy, which is const to
  // them.
  cache.emplace(bp->path, bp);
  return bp;
}

// The entry for callers outside a check: each such request starts with an empty stack of its own.
std::shared_ptr<const Blueprint> Load(std::string_view path, bool scene, std::string& err) {
  std::vector<std::string> stack;
  return Load(path, scene, stack, err);
}

// ---- building objects -------------------------------------------------------

// The objects of one file as built, and the references waiting for them.
class Scope : public FieldContext {
 public:
  explicit Scope(const Blueprint& bp) : bp_(bp) {}

  // The target may not be built yet, so the assignment is kept for ResolveAll. The field's
  // position is copied now, because "where" moves on with the next field and a later message would
  // name the wrong one.
  void DeferReference(std::string path, std::function<bool(SceneObject*, std::string&)> assign) override {
    pending_.push_back({std::move(path), where, std::move(assign)});
  }

  // Paths are relative to the file's root; in a scene file the first part
  // names one of its roots.
  SceneObject* Resolve(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // In a template file the path starts below its single root, so the root's own name is not part
    // of it. The result is null when nothing was built.
    if (!bp_.scene) return roots.empty() || !roots[0] ? nullptr : roots[0]->Find(path);
    size_t slash = path.find('/');
    // In a scene, "/Canvas/Panel/Title" loses its leading slash and splits into the root "Canvas"
    // and the rest "Panel/Title". Without a slash the rest is empty. The first root with a
    // matching name decides, even if a later root of the same name has the object.
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (SceneObject* r : roots)
      if (r && r->name == first) return r->Find(rest);
    return nullptr;
  }

  // Call it once the file's whole tree stands, so that references can point forward as well as
  // back. It stops at the first one that fails.
  bool ResolveAll(std::string& err) {
    for (auto& p : pending_) {
      SceneObject* target = Resolve(p.path);
      std::string why;
      // A refusal without a reason gets a general one here. From this point a non-empty text means
      // failure, also when assign returned true but wrote something into it.
      if (!target) why = "no object at \"" + p.path + "\" in this file";
      else if (!p.assign(target, why) && why.empty()) why = "the object at \"" + p.path + "\" does not fit";
      if (!why.empty()) {
        if (target) why = "\"" + p.path + "\": " + why;
        err = bp_.file + ": " + p.where + ": " + why;
        return false;
      }
    }
    pending_.clear();
    return true;
  }

  // Set by the caller that builds the tree. An entry stays null when the build failed before its
  // object existed.
  std::vector<SceneObject*> roots;
  std::string where;  // "object path: Type.field" of the field being read

 private:
  struct Pending {
    std::string path, where;
    std::function<bool(SceneObject*, std::string&)> assign;
  };
  // Only a reference: whoever creates the Scope has to keep the Blueprint alive, as the callers do
  // through their shared_ptr or through the enclosing Blueprint's nested map.
  const Blueprint& bp_;
  std::vector<Pending> pending_;
};

class Builder {
 public:
  // Builds `d` under `parent`. A root (of the build) is made inactive and its
  // wanted flag returned; everything else gets its flag at once (it cannot
  // wake under an inactive root). `made` is set as soon as the object exists
  // so the caller can remove a half-built tree.
  bool Object(const Blueprint& bp, const Json& d, SceneObject* parent, Scope& scope, const std::string& parentPath,
              bool root, SceneObject*& made, bool& wantActive, std::string& err) {
    std::string path;
    if (auto t = d.find("template"); t != d.end()) {
      const Blueprint& nb = *bp.nested.at(t->get_ref<const std::string&>());
      // The template is built in a Scope of its own, so its references are looked up inside the
      // copy and not in the file that uses it. They are resolved before this description renames
      // or overrides anything, while the template's own names still hold.
      Scope inner(nb);
      bool innerActive = true;
      std::string innerErr;
      bool ok = Object(nb, nb.Root(), parent, inner, "", root, made, innerActive, innerErr);
      inner.roots = {made};
      ok = ok && inner.ResolveAll(innerErr);
      path = parentPath + "/" + (d.contains("name") ? d["name"].get<std::string>() : made ? made->name : "?");
      if (!ok) {
        err = bp.file + ": " + path + ": template " + nb.path + ": " + innerErr;
        return false;
      }
      // The template's own flag is the default for the copy. An "active" key in this description
      // replaces it below.
      wantActive = innerActive;
      // The outermost template wins: if the root of A is itself a copy of B, the inner call writes
      // B first and a description copying A then writes A over it. Copy therefore rebuilds the
      // whole object and not only its inner part.
      made->templatePath = nb.path;
      if (auto n = d.find("name"); n != d.end()) made->name = n->get<std::string>();
    } else {
      path = parentPath + "/" + d["name"].get<std::string>();
      wantActive = d.value("active", true);
      made = SceneObject::Create(d["name"].get<std::string>(), parent, root ? false : wantActive);
    }
    // Needed for copies, whose flag so far came from the template. A root only has its wish noted
    // here, as its caller activates it after the references are resolved.
    if (auto a = d.find("active"); a != d.end()) {
      wantActive = a->get<bool>();
      if (!root) made->SetActive(wantActive);
    }
    if (auto tag = d.find("tag"); tag != d.end()) made->tag = tag->get<std::string>();
    ApplyTransform(d, *made);

    if (auto comps = d.find("components"); comps != d.end())
      for (auto& c : *comps) {
        const std::string& type = c.begin().key();
        // Find cannot come back empty for a checked file as long as the registered types stay the
        // same, so the pointer is used without a test.
        const TypeInfo* info = Engine::Get().Types().Find(type);
        Component* comp = made->AddComponent(info->create());
        if (!Fields(bp, *info, *comp, c.begin().value(), scope, path, err)) return false;
      }
    // Applied after this description's own components and before its children. An override can
    // therefore reach a component just added to the copy's root, but not an object listed under
    // "children" beside it.
    if (auto over = d.find("overrides"); over != d.end()) {
      // Every target is found before anything changes: the paths are those
      // of the template even where an override renames an object.
      struct Target {
        const std::string* path;
        SceneObject* obj;
        const Json* change;
      };
      std::vector<Target> targets;
      for (auto& [target, change] : over->items()) {
        SceneObject* obj = made->Find(target);
        if (!obj) {
          err = bp.file + ": " + path + ": overrides: no object \"" + target + "\" in the copy";
          return false;
        }
        targets.push_back({&target, obj, &change});
      }
      for (const Target& t : targets)
        for (auto& [key, value] : t.change->items()) {
          if (key == "name") {
            t.obj->name = value.get<std::string>();
          } else if (key == "rect") {
            ApplyRect(value, *t.obj);
          } else {
            Component* comp = t.obj->GetComponentByTypeName(key);
            if (!comp) {
              err = bp.file + ": " + path + ": overrides: \"" + *t.path + "\" has no " + key;
              return false;
            }
            std::string where = path + (t.path->empty() ? "" : "/" + *t.path);
            // The fields are read in the scope of the file that holds the override, so a reference
            // given here is a path in that file and not one inside the template.
            if (!Fields(bp, *Engine::Get().Types().Find(key), *comp, value, scope, where, err)) return false;
          }
        }
    }
    if (auto children = d.find("children"); children != d.end())
      for (auto& ch : *children) {
        SceneObject* child = nullptr;
        bool childActive = true;
        // The child has already been given its flag inside the call, so childActive is not used
        // afterwards. The scope is passed on unchanged, which gathers all references of the file
        // in one list.
        if (!Object(bp, ch, made, scope, path, false, child, childActive, err)) return false;
      }
    return true;
  }

 private:
  // The keys given replace those of the layout the object has.
  static void ApplyRect(const Json& rect, SceneObject& obj) {
    Transform& t = obj.GetTransform();
    // Starting from the present layout lets an override change one key: with only "sizeDelta"
    // given, the anchors, pivot and position of the template stay. An object without a layout
    // starts from the defaults.
    LayoutRect l = t.HasLayout() ? t.Layout() : LayoutRect{};
    if (auto v = rect.find("anchorMin"); v != rect.end()) l.anchorMin = V2(*v);
    if (auto v = rect.find("anchorMax"); v != rect.end()) l.anchorMax = V2(*v);
    if (auto v = rect.find("pivot"); v != rect.end()) l.pivot = V2(*v);
    if (auto v = rect.find("anchoredPosition"); v != rect.end()) l.anchoredPosition = V2(*v);
    if (auto v = rect.find("sizeDelta"); v != rect.end()) l.sizeDelta = V2(*v);
    t.SetLayout(l);
  }

  static void ApplyTransform(const Json& d, SceneObject& obj) {
    Transform& t = obj.GetTransform();
    if (auto rect = d.find("rect"); rect != d.end()) ApplyRect(*rect, obj);
    auto tr = d.find("transform");
    if (tr == d.end()) return;
    // A missing third number means 0 for a position and 1 for a scale: [3, 4] becomes (3, 4, 0),
    // and scale [2, 2] becomes (2, 2, 1). A plain scale number goes to all three axes, so 2
    // becomes (2, 2, 2).
    if (auto p = tr->find("position"); p != tr->end())
      t.SetLocalPosition({(*p)[0].get<float>(), (*p)[1].get<float>(), p->size() > 2 ? (*p)[2].get<float>() : 0.0f});
    if (auto r = tr->find("rotation"); r != tr->end()) {
      if (r->is_number()) t.SetLocalRotation(r->get<float>());
      else t.SetLocalEulerAngles({(*r)[0].get<float>(), (*r)[1].get<float>(), (*r)[2].get<float>()});
    }
    if (auto s = tr->find("scale"); s != tr->end()) {
      if (s->is_number()) t.SetLocalScale({s->get<float>(), s->get<float>(), s->get<float>()});
      else t.SetLocalScale({(*s)[0].get<float>(), (*s)[1].get<float>(), s->size() > 2 ? (*s)[2].get<float>() : 1.0f});
    }
  }

  // Fields are read in the order the type registered them, so a type can
  // have its range read before the value clamped to it.
  static bool Fields(const Blueprint& bp, const TypeInfo& info, Component& comp, const Json& fields, Scope& scope,
                     const std::string& path, std::string& err) {
    std::set<std::string_view> done;
    for (const FieldInfo& f : info.fields) {
      // A name registered twice is read once, through its first entry.
      if (!done.insert(f.name).second) continue;
      auto it = fields.find(f.name);
      if (it == fields.end()) continue;
      // Set before the read, because a reference field copies this text when it defers itself, and
      // the message below uses it too.
      scope.where = path + ": " + info.name + "." + f.name;
      std::string why;
      if (!f.read(comp, *it, scope, why)) {
        // A reason that starts with an index is joined directly to the field name, so "[2]:
        // expected a number" after "Type.items" reads "Type.items[2]: expected a number".
        err = bp.file + ": " + scope.where + (why.rfind('[', 0) == 0 ? "" : ": ") + why;
        return false;
      }
    }
    return true;
  }
};

// Texts the components of a file are given (and of the templates it nests
// or prepares) that may be picture paths: relative, with a folder.
void PictureCandidates(const Json& j, bool inComponents, std::vector<std::string>& out) {
  if (j.is_object()) {
    for (auto& [key, v] : j.items()) {
      // Directly inside "components" or "overrides" entries a key can be a type name. Such a type
      // may list pictures it needs at the start that no field in the file mentions.
      if (inComponents && v.is_object())
        if (const TypeInfo* type = Engine::Get().Types().Find(key); type && type->startPictures)
          for (std::string& p : type->startPictures()) out.push_back(std::move(p));
      // Once inside components the flag stays set for everything below, so lists and objects
      // nested in a field are searched as well.
      PictureCandidates(v, inComponents || key == "components" || key == "overrides", out);
    }
  } else if (j.is_array()) {
    for (auto& v : j) PictureCandidates(v, inComponents, out);
  } else if (inComponents && j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    // "Art/star" is taken, while "star" and "/Art/star" are not. This is only a guess by form: an
    // object path such as "Panel/Title" is collected too, and LoadPictures leaves it out. The
    // search for '/' comes first, so front() is not called on an empty text.
    if (s.find('/') != std::string::npos && s.front() != '/' && s.size() < 200) out.push_back(s);
  }
}

void PictureCandidates(const Blueprint& bp, std::set<const Blueprint*>& seen, std::vector<std::string>& out) {
  // A template reached by several routes is searched once. The same picture path can still be
  // listed more than once when different files or fields name it.
  if (!seen.insert(&bp).second) return;
  PictureCandidates(bp.doc, false, out);
  for (auto& [path, nb] : bp.nested) PictureCandidates(*nb, seen, out);
  for (auto& nb : bp.prepared) PictureCandidates(*nb, seen, out);
}

// A switch to a scene file: its pictures drawn and uploaded before it is built.
class FilePreparation : public ScenePreparation {
 public:
  explicit FilePreparation(std::unique_ptr<PictureLoad> pictures) : pictures_(std::move(pictures)) {}
  bool Step(double budgetSeconds) override { return pictures_->Step(budgetSeconds); }
  float Progress() const override { return pictures_->Progress(); }

 private:
  std::unique_ptr<PictureLoad> pictures_;
};

void Discard(const std::vector<SceneObject*>& roots) {
  for (SceneObject* r : roots) SceneObject::Destroy(r);
}

// Logs and hands the message to callers that asked for it. The false it returns lets a bool
// function report and leave in one line.
bool Report(const std::string& err, std::string* error) {
  Log::Error(err);
  if (error) *error = err;
  return false;
}

}  // namespace

// ---- Templates --------------------------------------------------------------

SceneObject* Templates::Instantiate(std::string_view path, SceneObject* parent, std::string* error) {
  std::string err;
  auto bp = Load(path, false, err);
  if (!bp) {
    Report("template " + std::string(path) + ": " + err, error);
    return nullptr;
  }
  if (parent && parent->IsDestroyed()) {
    Report("template " + std::string(path) + ": the parent is destroyed", error);
    return nullptr;
  }
  // The local shared_ptr keeps the Blueprint alive for the Scope, even if the cache is cleared
  // while objects are being built.
  Scope scope(*bp);
  SceneObject* made = nullptr;
  bool want = true;
  bool ok = false;
  try {
    ok = Builder().Object(*bp, bp->Root(), parent, scope, "", true, made, want, err);
    scope.roots = {made};
    ok = ok && scope.ResolveAll(err);
  } catch (const std::exception& e) {  // a codec that throws fails this build only
    err = bp->file + ": " + e.what();
    ok = false;
  }
  if (!ok) {
    // An object exists as soon as its creation succeeded, even if its fields, children or
    // references failed afterwards, so the partial tree has to be removed here.
    if (made) Discard({made});
    Report("template " + std::string(path) + ": " + err, error);
    return nullptr;
  }
  made->templatePath = bp->path;
  // Last on purpose: components wake only when the tree is complete and its references are set.
  made->SetActive(want);
  return made;
}

SceneObject* Templates::Copy(const SceneObject& original, SceneObject* parent, std::string* error) {
  // Builds afresh from the template file and then takes over the root's placement and active flag.
  // Changes made to the original since then, such as its name, component fields or children, are
  // not carried over.
  if (original.templatePath.empty()) {
    Report(original.Path() + ": not a copy of a template, nothing to copy from", error);
    return nullptr;
  }
  SceneObject* made = Instantiate(original.templatePath, parent, error);
  if (!made) return nullptr;
  const Transform& from = original.GetTransform();
  Transform& to = made->GetTransform();
  // An object with a layout is placed by it, so its local position is copied only when there is
  // none.
  if (from.HasLayout()) to.SetLayout(from.Layout());
  else to.SetLocalPosition(from.LocalPosition());
  to.SetLocalEulerAngles(from.LocalEulerAngles());
  to.SetLocalScale(from.LocalScale());
  made->SetActive(original.ActiveSelf());
  return made;
}

bool Templates::Preload(std::string_view path, std::string* error) {
  std::string err;
  // Covers the templates it nests as well, since loading checks them too. Wrong field values and
  // override targets that do not exist show up only in Instantiate.
  if (Load(path, false, err)) return true;
  return Report("template " + std::string(path) + ": " + err, error);
}

void Templates::ClearCache() { Parsed().clear(); }

// ---- SceneFiles -------------------------------------------------------------

bool SceneFiles::ValidName(std::string_view name) {
  // Neither '/' nor '.' is allowed, so "scenes/" plus a name stays a plain file name in that
  // folder: "Level 2" passes, "../Level" does not. Spaces may stand inside a name but not at its
  // ends.
  if (name.empty() || name.size() > 100 || name.front() == ' ' || name.back() == ' ') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == ' ';
  });
}

bool SceneFiles::LoadSceneList(std::string_view path, std::string* error) {
  std::string file = std::string(path) + ".json";
  fs::path found = Resources::Find(path, {".json"});
  if (found.empty()) return Report(file + ": no such file under the assets folder", error);
  std::ifstream in(found, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  Json doc;
  std::string parseError;
  if (!ParseJson(text.str(), doc, &parseError)) return Report(file + ": not valid JSON: " + parseError, error);
  const Json* scenes = JsonFind(doc, "scenes");
  if (!scenes || !scenes->is_array() || scenes->empty())
    return Report(file + ": expected \"scenes\": a list of scene names", error);
  std::vector<std::string> names;
  for (size_t i = 0; i < scenes->size(); ++i) {
    const Json& n = (*scenes)[i];
    if (!n.is_string() || !ValidName(n.get_ref<const std::string&>()))
      return Report(file + ": scenes[" + std::to_string(i) + "]: expected a scene name (letters, digits, _ - space)",
                    error);
    if (std::find(names.begin(), names.end(), n.get<std::string>()) != names.end())
      return Report(file + ": scenes[" + std::to_string(i) + "]: \"" + n.get<std::string>() + "\" is listed twice",
                    error);
    names.push_back(n.get<std::string>());
  }
  // The list is replaced only after every entry has passed, so a faulty file leaves the former
  // list in place. The scene files themselves are not opened here.
  Scenes::SetSceneList(std::move(names));
  return true;
}

void SceneFiles::InstallProvider() {
  // The three hooks share the cache of parsed files: whichever runs first reads and checks the
  // scene file, and the others use that result unless the cache is cleared in between.
  Scenes::SetProvider([](std::string_view name, Scene& into) { return Build(name, into); });
  Scenes::SetChecker([](std::string_view name) { return Preload(name); });
  Scenes::SetPreparer([](std::string_view name) { return Prepare(name); });
}

bool SceneFiles::Preload(std::string_view name, std::string* error) {
  if (!ValidName(name)) return Report("scene \"" + std::string(name) + "\": not a valid scene name", error);
  std::string err;
  if (Load("scenes/" + std::string(name), true, err)) return true;
  return Report("scene " + std::string(name) + ": " + err, error);
}

std::unique_ptr<ScenePreparation> SceneFiles::Prepare(std::string_view name) {
  if (!ValidName(name)) return nullptr;
  std::string err;
  auto bp = Load("scenes/" + std::string(name), true, err);
  // Null without a message here, so that the same fault is not logged twice.
  if (!bp) return nullptr;  // its build says why
  std::set<const Blueprint*> seen;
  std::vector<std::string> paths;
  PictureCandidates(*bp, seen, paths);
  return std::make_unique<FilePreparation>(Resources::LoadPictures(paths));
}

bool SceneFiles::Build(std::string_view name, Scene& into, std::string* error) {
  if (!ValidName(name)) return Report("scene \"" + std::string(name) + "\": not a valid scene name", error);
  std::string err;
  auto bp = Load("scenes/" + std::string(name), true, err);
  if (!bp) return Report("scene " + std::string(name) + ": " + err, error);

  Scope scope(*bp);
  // Runs parallel to scope.roots, index by index: the flag each root wants once all of them are
  // built.
  std::vector<bool> wants;
  bool ok = true;
  try {
    scope.roots.reserve(bp->Objects().size());
    for (auto& d : bp->Objects()) {
      // Listed before it is built, so a failure anywhere removes it.
      scope.roots.push_back(nullptr);
      bool want = true;
      // The new object is written through a reference to the last entry of roots, so nothing may
      // add to that list while the call runs. Copies of templates inside it use the lists of their
      // own scopes.
      ok = Builder().Object(*bp, d, nullptr, scope, "", true, scope.roots.back(), want, err);
      wants.push_back(want);
      if (!ok) break;
    }
    // Waits for the last root, because an object under the first may refer to one under any other.
    ok = ok && scope.ResolveAll(err);
  } catch (const std::exception& e) {  // a codec that throws fails this build only
    err = bp->file + ": " + e.what();
    ok = false;
  }
  if (!ok) {
    Discard(scope.roots);
    return Report("scene " + std::string(name) + ": " + err, error);
  }
  // Roots made without a parent belong to the active scene. When another scene is being filled
  // they are moved over while still inactive, so they wake in the scene they belong to.
  Scene& active = Scenes::Active();
  if (&into != &active)
    for (SceneObject* r : scope.roots) into.AddRoot(active.TakeRoot(r));
  // Everything exists before anything wakes.
  for (size_t i = 0; i < scope.roots.size(); ++i)
    if (scope.roots[i] && !scope.roots[i]->IsDestroyed()) scope.roots[i]->SetActive(wants[i]);
  // The scene before is gone and this one holds its pictures: the rest goes.
  Resources::ReleaseUnused();
  return true;
}

}  // namespace core
