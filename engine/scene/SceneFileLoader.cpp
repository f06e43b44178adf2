/*
 * Turns a scene or prefab's JSON into objects and checks it on the way. BuildAny recurses through
 * the file and creates the objects in staging_, RunDeferred then carries out what had to wait for
 * all of them, and MoveInto hands the finished roots to the target. The order matters, because a
 * reference may name an object further down the file. The steps set the current object and field
 * before they read a value, which is how Fail knows the place. roots_ is what path lookups search,
 * and it is never cleared, so one loader serves one file.
 */
#include "engine/scene/SceneFileLoader.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Beyond these a file is a mistake or an attack, not a level: a clear error instead
// of a crash, a hang or gigabytes of memory.
constexpr size_t kMaxObjects = 1'000'000;  // objects one file builds, prefab copies included
constexpr int kMaxObjectDepth = 64;        // levels of children, prefab copies included
constexpr float kMaxCoordinate = 1e6f;     // a transform's position, either way
constexpr float kMaxScale = 1e4f;

// How far a subtree reaches: levels from its top down (1 for a leaf) and objects in
// all, found without recursion.
struct Extent {
  int height = 0;
  size_t count = 0;
};
Extent ExtentOf(const Transform& top) {
  Extent extent;
  // Only the largest level and the total are kept, so the visiting order doesn't matter. A top
  // with two children, one of them with a child of its own, gives height 3 and count 4.
  std::vector<std::pair<const Transform*, int>> open{{&top, 1}};
  while (!open.empty()) {
    auto [t, level] = open.back();
    open.pop_back();
    extent.height = std::max(extent.height, level);
    ++extent.count;
    for (const Transform* child : t->children()) open.push_back({child, level + 1});
  }
  return extent;
}

int DepthBelow(const Transform* parent) {
  int depth = 0;
  for (const Transform* t = parent; t; t = t->parent()) ++depth;
  return depth;
}

bool Within(Vec3 v, float limit) {
  // Written as a negated <= so that NaN, which fails every comparison with <=, is refused too.
  for (int i = 0; i < 3; ++i)
    if (!(std::abs(v[i]) <= limit)) return false;
  return true;
}

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

SceneFileLoader::SceneFileLoader(AssetLibrary& assets, std::string shownName, std::string prefabPath)
    : FileLoadContext(assets, std::move(shownName)),
      prefabPath_(std::move(prefabPath)),
      staging_(assets.engine(), "Loading", -1, false) {}

void SceneFileLoader::BuildScene(const Json& file, Scene& target) {
  Guarded([&] {
    if (!file.is_object() || !file.contains("objects"))
      Fail("expected a scene {\"objects\": [...]}, got " + Brief(file));
    CheckKeys(file, {"objects"});
    const Json& objects = file["objects"];
    At({}, "objects");
    if (!objects.is_array()) Fail("expected a list of objects, got " + Brief(objects));
    for (const Json& o : objects) roots_.push_back(BuildAny(o, nullptr, ""));
    RunDeferred();
    // Waits for the whole tree, since an object's world scale depends on all its ancestors. Copies
    // of prefabs are covered too, as part of the scene.
    CheckWorldPlacement();
  });
  // Reached only if nothing above threw. It stands outside Guarded so that an exception from the
  // move isn't reported as unreadable data.
  MoveInto(target);
}

GameObject* SceneFileLoader::BuildPrefab(const Json& root, Scene& target) {
  Guarded([&] {
    roots_.push_back(BuildAny(root, nullptr, ""));
    RunDeferred();
  });
  MoveInto(target);
  return roots_.front();
}

void SceneFileLoader::MoveInto(Scene& target) {
  target.BeginBuilding();
  staging_.MoveAllTo(target);
  target.EndBuilding();
}

// Each placement may be in range while their product is not: a scale of 1e4 under a
// scale of 1e4 under ... Every object's world position and scale must stay finite.
void SceneFileLoader::CheckWorldPlacement() {
  std::vector<const Transform*> open;
  for (const GameObject* root : roots_) open.push_back(&root->transform());
  while (!open.empty()) {
    const Transform* t = open.back();
    open.pop_back();
    // Ten nested scales of 1e4 pass LoadTransform one by one, yet multiply to 1e40, past the
    // largest float of about 3.4e38.
    if (!Finite(t->position()) || !Finite(t->lossyScale())) {
      At(PathOfObject(t->gameObject()), "transform");
      Fail("the object's place in the world is out of range (positions or scales multiply to infinity)");
    }
    for (const Transform* child : t->children()) open.push_back(child);
  }
}

// The object's path as references name it (see PathOf).
std::string SceneFileLoader::PathOfObject(const GameObject& o) const {
  const Transform* t = &o.transform();
  if (isPrefab() && !t->parent()) return ".";
  std::string path = o.name();
  // In a prefab the walk stops before the root, so Top/Gate/Door gives "Gate/Door"; in a scene it
  // gives "Top/Gate/Door".
  for (t = t->parent(); t && !(isPrefab() && !t->parent()); t = t->parent()) path = t->gameObject().name() + "/" + path;
  return path;
}

// Objects are named as references name them: from a root of a scene file; in a
// prefab file "." for the root and paths below it for the rest.
std::string SceneFileLoader::PathOf(const std::string& parentPath, Transform* parent, const std::string& name) const {
  if (!parent) return isPrefab() ? "." : name;
  return parentPath == "." ? name : parentPath + "/" + name;
}

GameObject* SceneFileLoader::FindByPath(const std::string& path) const {
  if (path.empty()) return nullptr;
  if (isPrefab()) {
    // The root is stored only once its whole tree is built, so a lookup before then finds nothing.
    if (roots_.empty()) return nullptr;
    if (path == ".") return roots_.front();
    Transform* t = roots_.front()->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  }
  size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (GameObject* root : roots_) {
    if (root->name() != head) continue;
    if (slash == std::string::npos) return root;
    // A root of the right name without the rest of the path doesn't end the search: given two
    // roots named Gate, "Gate/Door" is found in the second if the first has no Door.
    if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

GameObject* SceneFileLoader::ResolveObject(const Json& ref) {
  if (ref.contains("ref")) {
    const Json& path = ref["ref"];
    if (!path.is_string()) Fail("expected a reference like {\"ref\": \"Object/Path\"}, got " + Brief(ref));
    if (GameObject* o = FindByPath(path.get<std::string>())) return o;
    Fail("the reference " + Brief(ref) + " names no object of this file" +
         (isPrefab() ? " (in a prefab, paths start below the root, and \".\" is the root)" : ""));
  }
  if (!ref.contains("prefab"))
    Fail("expected {\"ref\": \"Object/Path\"} or {\"prefab\": \"prefabs/X.json\"}, got " + Brief(ref));
  std::string prefab = PrefabPath(ref["prefab"]);
  // This file's own template is still being built, so its root is returned directly instead of
  // asking the library for it. That needs roots_ to be filled, which holds once the fixups run.
  if (prefab == prefabPath_) return roots_.front();  // a prefab that copies itself
  return Prefab(prefab);
}

// ---- objects -------------------------------------------------------------------------

GameObject* SceneFileLoader::BuildAny(const Json& j, Transform* parent, const std::string& parentPath) {
  if (!j.is_object()) {
    At(PathOf(parentPath, parent, "?"));
    Fail("expected an object like {\"name\": ..., \"components\": [...]}, got " + Brief(j));
  }
  return j.contains("prefab") ? BuildInstance(j, parent, parentPath) : BuildPlain(j, parent, parentPath);
}

GameObject* SceneFileLoader::BuildPlain(const Json& j, Transform* parent, const std::string& parentPath) {
  // The name isn't read yet, so until then an error is placed at "?", or "Player/?" for a child of
  // Player.
  At(PathOf(parentPath, parent, "?"));
  std::string name = ReadText(j, "name", "GameObject");
  std::string path = PathOf(parentPath, parent, name);
  At(path);
  CheckKeys(j, {"name", "tag", "active", "transform", "components", "children"});
  CheckRoom(parent, 1, 1);
  GameObject* o = staging_.CreateObject(name, parent);
  LoadObjectKeys(*o, j, path);
  if (j.contains("components")) LoadComponents(*o, j["components"]);
  if (j.contains("children")) LoadChildren(*o, j["children"], path);
  return o;
}

GameObject* SceneFileLoader::BuildInstance(const Json& j, Transform* parent, const std::string& parentPath) {
  At(PathOf(parentPath, parent, "?"));
  std::string name = ReadText(j, "name", "");
  // An instance with no name of its own is shown by its file, as (prefabs/Gate.json), until the
  // copy exists and has a name.
  std::string unnamed = "(" + (j["prefab"].is_string() ? j["prefab"].get<std::string>() : std::string("?")) + ")";
  At(PathOf(parentPath, parent, name.empty() ? unnamed : name));
  CheckKeys(j, {"prefab", "name", "tag", "active", "transform", "overrides", "components", "children"});
  where.field = "prefab";
  std::string prefab = PrefabPath(j["prefab"]);
  // A reference to itself is allowed in ResolveObject, but an instance would have to copy a
  // template that isn't finished, and would hold itself without end.
  if (prefab == prefabPath_) Fail("a prefab can't contain an instance of itself");
  GameObject* templateRoot = Prefab(prefab);
  const Extent extent = ExtentOf(templateRoot->transform());
  CheckRoom(parent, extent.height, extent.count);
  GameObject* o = staging_.Instantiate(*templateRoot, parent);
  if (!name.empty()) o->SetName(name);
  // Read back from the copy, because without a name in the file it keeps the one Instantiate gave
  // it.
  std::string path = PathOf(parentPath, parent, o->name());
  LoadObjectKeys(*o, j, path);
  // Overrides go first so that they match only what came from the template, not the components and
  // children this file adds below.
  if (j.contains("overrides")) LoadOverrides(*o, j["overrides"], path);
  if (j.contains("components")) LoadComponents(*o, j["components"]);
  if (j.contains("children")) LoadChildren(*o, j["children"], path);
  return o;
}

// Before adding objects levels deep (count in all) below parent.
void SceneFileLoader::CheckRoom(const Transform* parent, int levels, size_t count) {
  // DepthBelow includes parent and all above it. Under a parent at level 62 a prefab of height 2
  // ends at 64 and passes, while height 3 gives 65 and fails.
  if (DepthBelow(parent) + levels > kMaxObjectDepth)
    Fail("objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels (prefab copies included)");
  // The new objects are counted before they are made, so a copy that would break the limit is
  // never started.
  if (staging_.objectCount() + count > kMaxObjects)
    Fail("more than " + std::to_string(kMaxObjects) + " objects in one file (prefab copies included)");
}

void SceneFileLoader::LoadObjectKeys(GameObject& o, const Json& j, const std::string& path) {
  At(path);
  if (j.contains("tag")) o.SetTag(ReadText(j, "tag", ""));
  if (j.contains("active")) {
    At(path, "active");
    if (!j["active"].is_boolean()) Fail("expected true or false, got " + Brief(j["active"]));
    o.SetActive(j["active"].get<bool>());
  }
  if (j.contains("transform")) LoadTransform(o.transform(), j["transform"]);
  At(path);
}

void SceneFileLoader::LoadTransform(Transform& t, const Json& j) {
  where.field = "transform";
  if (!j.is_object())
    Fail("expected {\"position\": [x, y, z], \"rotation\": [x, y, z], \"scale\": s}, got " + Brief(j));
  for (auto& [key, value] : j.items()) {
    where.field = "transform." + key;
    if (key == "position") {
      Vec3 p;
      FieldCodec<Vec3>::Load(value, p, *this);
      if (!Within(p, kMaxCoordinate)) Fail("a position is at most 1e6 from the parent either way, got " + Brief(value));
      t.SetLocalPosition(p);
    } else if (key == "rotation") {
      Quat q;
      FieldCodec<Quat>::Load(value, q, *this);
      // The angles have no limit of their own, so the quaternion made from them is tested for NaN
      // and infinity before it reaches the transform.
      if (!std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z))
        Fail("a rotation of numbers that can't be turned into one, got " + Brief(value));
      t.SetLocalRotation(q);
    } else if (key == "scale") {
      Vec3 s;
      if (value.is_number())
        s = Vec3(LoadFloat(value, *this));
      else
        FieldCodec<Vec3>::Load(value, s, *this);
      if (!Within(s, kMaxScale)) Fail("a scale is at most 1e4 either way, got " + Brief(value));
      t.SetLocalScale(s);
    } else {
      Fail("unknown key (a transform has position, rotation and scale)");
    }
  }
  where.field.clear();
}

void SceneFileLoader::LoadComponents(GameObject& o, const Json& list) {
  where.field = "components";
  if (!list.is_array()) Fail("expected a list of components, got " + Brief(list));
  for (const Json& entry : list) {
    where.field = "components";
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
      Fail("expected a component like {\"type\": \"Name\", ...fields}, got " + Brief(entry));
    std::string typeName = entry["type"].get<std::string>();
    const ComponentType* type = assets_.engine().registry().Find(typeName);
    where.field = typeName;
    if (!type) Fail("unknown component type");
    Json fields = entry;
    fields.erase("type");
    LoadComponentFields(*o.AddComponent(*type), fields);
  }
  where.field.clear();
}

// The component's declared fields, and "enabled" unless it declares a field of that name.
void SceneFileLoader::LoadComponentFields(Component& c, const Json& fields) {
  // Not null for either caller: LoadComponents adds c from a type it has found, and LoadOverrides
  // matches only components that have one.
  const ComponentType& type = *c.type();
  where.field = type.name;
  if (!fields.is_object()) Fail("expected an object of fields, got " + Brief(fields));
  if (fields.contains("enabled") && !type.FindField("enabled")) {
    // Here enabled is the component's own switch and not in type.fields, so it is taken out of a
    // copy before LoadFields gets the rest.
    Json rest = fields;
    where.field = type.name + ".enabled";
    if (!rest["enabled"].is_boolean()) Fail("expected true or false, got " + Brief(rest["enabled"]));
    c.SetEnabled(rest["enabled"].get<bool>());
    rest.erase("enabled");
    LoadFields(type.fields, type.self(&c), rest, *this, type.name);
  } else {
    LoadFields(type.fields, type.self(&c), fields, *this, type.name);
  }
  // Runs after every load, overrides included, so it sees the template's values with the new ones
  // on top. Whatever the fields left to a fixup isn't set yet.
  if (type.check) {
    FieldCheck check(*this, type.name);
    type.check(type.constSelf(&c), check);
  }
  where.field.clear();
}

void SceneFileLoader::LoadChildren(GameObject& o, const Json& list, const std::string& path) {
  At(path, "children");
  if (!list.is_array()) Fail("expected a list of objects, got " + Brief(list));
  for (const Json& child : list) BuildAny(child, &o.transform(), path);
}

// {"Child/Path": {"ComponentType": {"field": value}}}, "." for the instance's root.
void SceneFileLoader::LoadOverrides(GameObject& instance, const Json& overrides, const std::string& path) {
  At(path, "overrides");
  if (!overrides.is_object())
    Fail("expected {\"Child/Path\": {\"Component\": {\"field\": value}}}, got " + Brief(overrides));
  for (auto& [childPath, components] : overrides.items()) {
    bool self = childPath == ".";
    At(self ? path : path + "/" + childPath);
    Transform* t = self ? &instance.transform() : instance.transform().Find(childPath);
    // An empty path is refused whatever Find makes of it; the root is written ".".
    if (!t || childPath.empty()) Fail("the prefab has no object \"" + childPath + "\" to override");
    if (!components.is_object()) Fail("expected {\"Component\": {\"field\": value}}, got " + Brief(components));
    for (auto& [typeName, fields] : components.items()) {
      where.field = typeName;
      Component* target = nullptr;
      for (auto& c : t->gameObject().components())
        if (c->type() && c->type()->name == typeName) {
          target = c.get();
          break;
        }
      if (!target) Fail("the object has no component of this type to override");
      LoadComponentFields(*target, fields);
    }
  }
  // The loop leaves the place at the last child; what is read next belongs to the instance.
  At(path);
}

// The readers ask only for keys they know, so without this a misspelt optional key would be
// ignored without a word.
void SceneFileLoader::CheckKeys(const Json& j, std::initializer_list<const char*> allowed) {
  for (auto& [key, value] : j.items()) {
    bool known = false;
    for (const char* a : allowed) known = known || key == a;
    if (known) continue;
    std::string list;
    for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
    where.field = key;
    Fail("unknown key (expected one of " + list + ")");
  }
}

std::string SceneFileLoader::ReadText(const Json& j, const char* key, std::string fallback) {
  if (!j.contains(key)) return fallback;
  const Json& value = j[key];
  if (!value.is_string()) {
    where.field = key;
    Fail("expected a text, got " + Brief(value));
  }
  return value.get<std::string>();
}

// Sets both parts each time: a call without a field clears the old one, so a later error can't
// name a field already done with.
void SceneFileLoader::At(std::string object, std::string field) {
  where.object = std::move(object);
  where.field = std::move(field);
}

}  // namespace eng
