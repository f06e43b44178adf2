/*
 * Stores a scene's objects and runs the lives of their components. objects_ owns the objects,
 * while roots_ and the transforms' child lists hold the hierarchy. Activation walks that
 * hierarchy, wakes components, enters them in update lists and queues their Start; the Run methods
 * then go through those lists. building_ holds activation back while objects are being put
 * together, and Destroy only queues work that FlushDestroyed carries out later.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"

namespace eng {

Scene::Scene(Engine& engine, std::string name, int buildIndex, bool live)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex), live_(live) {}

Scene::~Scene() {
  // Objects go without callbacks here; Unload is where components hear about it.
  roots_.clear();
  objects_.clear();
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> object) {
  object->scene_ = this;
  object->sceneIndex_ = objects_.size();
  objects_.push_back(std::move(object));
  return objects_.back().get();
}

// Takes the object out in constant time by moving the last one into its slot: releasing index 1 of
// 5 puts the object from index 4 at index 1. Order in objects_ therefore means nothing. The caller
// gets ownership, so dropping the result deletes the object.
std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
  size_t i = object->sceneIndex_;
  std::unique_ptr<GameObject> out = std::move(objects_[i]);
  if (i + 1 != objects_.size()) {
    objects_[i] = std::move(objects_.back());
    objects_[i]->sceneIndex_ = i;
  }
  objects_.pop_back();
  return out;
}

void Scene::AddRoot(Transform* t, int index) {
  if (index < 0 || index >= static_cast<int>(roots_.size()))
    roots_.push_back(t);
  else
    roots_.insert(roots_.begin() + index, t);
}

void Scene::RemoveRoot(Transform* t) { std::erase(roots_, t); }

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
  GameObject* o = Adopt(std::make_unique<GameObject>(this, std::move(name)));
  if (parent) {
    o->transform_.parent_ = parent;
    parent->children_.push_back(&o->transform_);
  } else {
    AddRoot(&o->transform_);
  }
  return o;  // no components yet, so nothing to activate
}

// ---- lives ---------------------------------------------------------------------------

void Scene::Register(Component& c) {
  for (int k = 0; k < 4; ++k) {
    if (!(c.hooks_ & (1 << k)) || c.updateSlot_[k] >= 0) continue;
    c.updateSlot_[k] = static_cast<int>(updateLists_[k].size());
    updateLists_[k].push_back(&c);
  }
}

void Scene::Unregister(Component& c) {
  for (int k = 0; k < 4; ++k) {
    if (c.updateSlot_[k] < 0) continue;
    // Leaves a null instead of erasing, because RunList may be partway through this list and the
    // slots kept by later components would no longer match.
    updateLists_[k][c.updateSlot_[k]] = nullptr;
    c.updateSlot_[k] = -1;
    ++holes_[k];
  }
}

void Scene::CompactLists() {
  for (int k = 0; k < 4; ++k) {
    // Compacts once a quarter of the list is null: of 100 entries, 24 holes are left alone (96 <
    // 100) and 25 are removed. Survivors keep their order but need their slots renumbered.
    if (holes_[k] == 0 || holes_[k] * 4 < static_cast<int>(updateLists_[k].size())) continue;
    std::erase(updateLists_[k], nullptr);
    for (size_t i = 0; i < updateLists_[k].size(); ++i) updateLists_[k][i]->updateSlot_[k] = static_cast<int>(i);
    holes_[k] = 0;
  }
}

void Scene::EnableComponent(Component& c) {
  GameObject& o = *c.object_;
  if (!live() || o.destroyed_ || !o.activeInHierarchy()) return;
  if (!c.awoken_) {
    // Set before the call, so a nested enable from inside Awake can't run it again. Awake comes
    // once per component, even for one that is not enabled.
    c.awoken_ = true;
    c.Awake();
  }
  // Awake may have disabled the component or deactivated its object, so both are checked again.
  if (c.enabled_ && !c.running_ && o.activeInHierarchy()) {
    Register(c);
    c.running_ = true;
    // startQueued_ keeps a component that is switched off and on before RunStarts from being
    // queued twice. One that was off during RunStarts still has started_ false and is queued when
    // enabled again.
    if (!c.started_ && !c.startQueued_) {
      c.startQueued_ = true;
      startQueue_.push_back(&c);
    }
    c.OnEnable();
  }
}

void Scene::DisableComponent(Component& c) {
  if (!c.running_) return;
  // Cleared before OnDisable, so a nested call returns at once. An entry in the Start queue is
  // left in place, as RunStarts passes over components that are not running.
  c.running_ = false;
  Unregister(c);
  engine_.routines().StopAll(&c);
  c.EndSubscriptions();
  c.OnDisable();
}

void Scene::ComponentAdded(Component& c) { EnableComponent(c); }

void Scene::Activated(GameObject& object) {
  if (!live()) return;
  // Index loops: Awake and OnEnable may add components or children.
  for (size_t i = 0; i < object.components_.size(); ++i) {
    if (!object.activeInHierarchy()) return;
    EnableComponent(*object.components_[i]);
  }
  for (size_t i = 0; i < object.transform_.children_.size(); ++i) {
    GameObject& child = object.transform_.children_[i]->gameObject();
    if (child.activeSelf_) Activated(child);
  }
}

void Scene::Deactivated(GameObject& object) {
  for (size_t i = 0; i < object.components_.size(); ++i) DisableComponent(*object.components_[i]);
  for (size_t i = 0; i < object.transform_.children_.size(); ++i) {
    GameObject& child = object.transform_.children_[i]->gameObject();
    if (child.activeSelf_) Deactivated(child);
  }
}

void Scene::EndBuilding() {
  // Builds nest, and only the outermost end activates. Components already running are unaffected,
  // since EnableComponent passes them over.
  if (--building_ > 0 || !live()) return;
  std::vector<Transform*> snapshot = roots_;
  for (Transform* t : snapshot)
    if (t->gameObject().activeSelf_) Activated(t->gameObject());
}

void Scene::SetLive(bool live) {
  if (live == live_) return;
  live_ = live;
  if (live) {
    ++building_;
    EndBuilding();
  }
}

void Scene::RunStarts() {
  // The size is read each time round, so a component that some Start call enables is started in
  // this same pass.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    if (!c) continue;
    c->startQueued_ = false;
    if (c->running_ && !c->started_) {
      c->started_ = true;
      c->Start();
    }
  }
  startQueue_.clear();
}

static void RunList(std::vector<Component*>& list, int kind) {
  // The count is fixed up front, so components registered during the pass are first called in the
  // next one. Entries are read by index because such additions may reallocate the vector.
  size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c || !c->started()) continue;
    if (kind == 0) c->Update();
    if (kind == 1) c->FixedUpdate();
    if (kind == 2) c->LateUpdate();
    if (kind == 3) c->PreRender();
  }
}

void Scene::RunUpdates() { RunList(updateLists_[0], 0); }
void Scene::RunFixedUpdates() { RunList(updateLists_[1], 1); }
void Scene::RunLateUpdates() { RunList(updateLists_[2], 2); }
void Scene::RunPreRenders() { RunList(updateLists_[3], 3); }

// ---- copies --------------------------------------------------------------------------

namespace {
struct CopyJob {
  std::vector<std::pair<const Component*, Component*>> components;
};

// Copies the hierarchy and adds the components, noting each source and its copy in remap and job.
// Field values wait for Instantiate, as a reference may point to an object further on in the tree
// that has no copy yet.
GameObject* CopyTree(Scene& scene, const GameObject& src, Transform* parent, RemapContext& remap, CopyJob& job) {
  GameObject* o = scene.CreateObject(src.name(), parent);
  o->SetTag(src.tag());
  if (!src.activeSelf()) o->SetActive(false);
  Transform& t = o->transform();
  t.SetLocalPosition(src.transform().localPosition());
  t.SetLocalRotation(src.transform().localRotation());
  t.SetLocalScale(src.transform().localScale());
  remap.objects[&src] = o;
  for (auto& c : src.components()) {
    const ComponentType* type = c->type();
    if (!type) continue;
    Component* copy = o->AddComponent(*type);
    copy->SetEnabled(c->enabled());
    remap.components[c.get()] = copy;
    job.components.emplace_back(c.get(), copy);
  }
  for (Transform* child : src.transform().children()) CopyTree(scene, child->gameObject(), &t, remap, job);
  return o;
}
}  // namespace

GameObject* Scene::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
  // While building_ is raised live() is false, so no Awake runs before the fields below have their
  // values.
  ++building_;
  RemapContext remap;
  CopyJob job;
  GameObject* copy = CopyTree(*this, original, parent, remap, job);
  if (worldPositionStays) {
    copy->transform().SetPosition(original.transform().position());
    copy->transform().SetRotation(original.transform().rotation());
  }
  for (auto& [src, dst] : job.components) {
    const ComponentType* type = src->type();
    for (auto& f : type->fields) f.copy(type->self(dst), type->constSelf(src), remap);
  }
  --building_;
  if (live() && copy->activeInHierarchy()) Activated(*copy);
  return copy;
}

GameObject* Scene::Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
  // Holds back the activation at the end of the inner call until the pose is set, so Awake and
  // OnEnable see the final position.
  ++building_;
  GameObject* copy = Instantiate(original, parent, false);
  copy->transform().SetPosition(position);
  copy->transform().SetRotation(rotation);
  --building_;
  if (live() && copy->activeInHierarchy()) Activated(*copy);
  return copy;
}

// ---- removal -------------------------------------------------------------------------

void Scene::Destroy(GameObject* object) {
  if (!object || object->destroyed_) return;
  object->destroyed_ = true;
  pendingObjects_.push_back(object);
}

void Scene::Destroy(Component* component) {
  if (!component) return;
  if (std::find(pendingComponents_.begin(), pendingComponents_.end(), component) != pendingComponents_.end()) return;
  pendingComponents_.push_back(component);
}

static void CollectSubtree(GameObject& o, std::vector<GameObject*>& out) {
  out.push_back(&o);
  for (Transform* c : o.transform().children()) CollectSubtree(c->gameObject(), out);
}

void Scene::RemoveNow(GameObject* object) {
  if (object->activeInHierarchy()) Deactivated(*object);
  std::vector<GameObject*> subtree;
  CollectSubtree(*object, subtree);
  for (GameObject* o : subtree) {
    o->destroyed_ = true;
    for (auto& c : o->components_) {
      DisableComponent(*c);
      if (c->startQueued_)
        std::replace(startQueue_.begin(), startQueue_.end(), c.get(), static_cast<Component*>(nullptr));
      std::replace(pendingComponents_.begin(), pendingComponents_.end(), c.get(), static_cast<Component*>(nullptr));
      if (c->awoken_) c->OnDestroy();
    }
  }
  object->transform_.DetachFromParent();
  // CollectSubtree lists parents first, so going backwards frees children before the parents they
  // point to.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    // If a parent and its child are both pending, removing the parent clears the child's entry,
    // and the loop in FlushDestroyed then skips it. Nulling keeps that loop's indices right.
    std::replace(pendingObjects_.begin(), pendingObjects_.end(), *it, static_cast<GameObject*>(nullptr));
    Release(*it);  // the unique_ptr dies here; Refs now read as missing
  }
}

void Scene::FlushDestroyed() {
  for (size_t i = 0; i < pendingComponents_.size(); ++i) {
    Component* c = pendingComponents_[i];
    if (!c) continue;
    pendingComponents_[i] = nullptr;
    DisableComponent(*c);
    if (c->startQueued_) std::replace(startQueue_.begin(), startQueue_.end(), c, static_cast<Component*>(nullptr));
    if (c->awoken_) c->OnDestroy();
    auto& list = c->object_->components_;
    std::erase_if(list, [c](auto& p) { return p.get() == c; });
  }
  pendingComponents_.clear();
  for (size_t i = 0; i < pendingObjects_.size(); ++i)
    if (GameObject* o = pendingObjects_[i]) RemoveNow(o);
  pendingObjects_.clear();
  CompactLists();
}

void Scene::Unload() {
  std::vector<Transform*> snapshot = roots_;
  for (Transform* t : snapshot)
    if (t->gameObject().activeInHierarchy()) Deactivated(t->gameObject());
  for (auto& o : objects_)
    for (auto& c : o->components_)
      if (c->awoken_) c->OnDestroy();
  live_ = false;
  pendingObjects_.clear();
  pendingComponents_.clear();
  startQueue_.clear();
  for (auto& l : updateLists_) l.clear();
  roots_.clear();
  objects_.clear();
}

void Scene::MoveTo(GameObject* root, Scene& dest) {
  if (&dest == this || root->scene_ != this) return;
  // The object first becomes a root of this scene, keeping its world pose; only then can it pass
  // from one root list to the other.
  root->transform_.SetParent(nullptr, true);
  RemoveRoot(&root->transform_);
  dest.AddRoot(&root->transform_);
  MoveSubtree(root, dest);
}

void Scene::MoveAllTo(Scene& dest) {
  if (&dest == this) return;
  // Taken as a whole, so moving n roots costs n, not n times the roots left.
  std::vector<Transform*> roots = std::move(roots_);
  roots_.clear();
  for (Transform* root : roots) {
    dest.AddRoot(root);
    MoveSubtree(&root->gameObject(), dest);
  }
}

void Scene::MoveSubtree(GameObject* root, Scene& dest) {
  std::vector<GameObject*> subtree;
  CollectSubtree(*root, subtree);
  for (GameObject* o : subtree) {
    for (auto& c : o->components_) {
      // Read before Unregister, which sets the slots to -1. The component changes lists without
      // OnDisable or OnEnable and goes to the end of dest's lists.
      bool registered =
          c->updateSlot_[0] >= 0 || c->updateSlot_[1] >= 0 || c->updateSlot_[2] >= 0 || c->updateSlot_[3] >= 0;
      Unregister(*c);
      if (registered) dest.Register(*c);
      if (c->startQueued_) {
        std::replace(startQueue_.begin(), startQueue_.end(), c.get(), static_cast<Component*>(nullptr));
        dest.startQueue_.push_back(c.get());
      }
    }
    dest.Adopt(Release(o));
  }
}

// ---- lookups -------------------------------------------------------------------------

GameObject* Scene::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  ForEachObject([&](GameObject& o) {
    if (!found && !o.destroyed() && o.CompareTag(tag)) found = &o;
  });
  return found;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  ForEachObject([&](GameObject& o) {
    if (!o.destroyed() && o.CompareTag(tag)) out.push_back(&o);
  });
  return out;
}

GameObject* Scene::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  // Roots may share a name: if "A/B" is not found under the first A, the next A is tried. Inactive
  // roots are searched too.
  for (Transform* r : roots_) {
    if (r->gameObject().name() != head) continue;
    if (slash == std::string_view::npos) return &r->gameObject();
    if (Transform* t = r->Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

}  // namespace eng
