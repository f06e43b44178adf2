/*
 * Stores local placement and works out world matrices only when asked. A local change marks the
 * transform and its subtree stale through MarkDirty, and localToWorld later rebuilds stale
 * matrices from the nearest clean ancestor down. World setters turn their values into local ones
 * under the parent. SetParent relinks the node and tells the scene if that changed whether the
 * object is active.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace eng {

const std::shared_ptr<char>& Transform::LifetimeToken() const { return owner_->LifetimeToken(); }

void Transform::MarkDirty() {
  if (dirty_) return;  // a stale node's subtree is stale already
  dirty_ = true;
  ++changeCount_;
  // Watchers hear of the change before the children are marked, so a child's world matrix may
  // still be the old one inside WorldChanged. A watcher must not remove itself there, as its next
  // link is read after the call.
  for (TransformWatcher* w = watchers_; w; w = w->nextWatcher_) w->WorldChanged(*this);
  for (Transform* c : children_) c->MarkDirty();
}

void Transform::AddWatcher(TransformWatcher* watcher) {
  // Adding the same watcher twice leaves one entry. Having a single link, a watcher can be on only
  // one transform at a time.
  RemoveWatcher(watcher);
  watcher->nextWatcher_ = watchers_;
  watchers_ = watcher;
}

void Transform::RemoveWatcher(TransformWatcher* watcher) {
  for (TransformWatcher** at = &watchers_; *at; at = &(*at)->nextWatcher_)
    if (*at == watcher) {
      *at = watcher->nextWatcher_;
      watcher->nextWatcher_ = nullptr;
      return;
    }
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  // On a node already stale MarkDirty would return at once, and changeCount_ and the watchers
  // would miss this change.
  dirty_ = false;
  MarkDirty();
}
void Transform::SetLocalRotation(Quat q) {
  localRotation_ = glm::normalize(q);
  dirty_ = false;
  MarkDirty();
}
void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  dirty_ = false;
  MarkDirty();
}

// Translation x rotation x scale, written out: the rotation's columns scaled, then the
// position. (Adding zero keeps the zeros positive, as the two matrix products did.)
// Written in place, so a root's world matrix is not built on the stack and copied.
static void Compose(Vec3 position, Quat rotation, Vec3 scale, Mat4& m) {
  const glm::mat3 r = glm::mat3_cast(rotation);
  for (int c = 0; c < 3; ++c) m[c] = Vec4(r[c] * scale[c] + 0.0f, 0);
  m[3] = Vec4(position + 0.0f, 1);
}

const Mat4& Transform::localToWorld() const {
  if (dirty_) {
    if (parent_) {
      Mat4 local;
      Compose(localPosition_, localRotation_, localScale_, local);
      // Rebuilding the parent first keeps the rule MarkDirty relies on: a clean node has only
      // clean ancestors.
      world_ = parent_->localToWorld() * local;
    } else {
      Compose(localPosition_, localRotation_, localScale_, world_);
    }
    dirty_ = false;
  }
  return world_;
}

Vec3 Transform::position() const { return Vec3(localToWorld()[3]); }
Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }
Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

// Under an unrotated parent at x = 10 with scale 2, world x = 14 becomes local x = 2.
void Transform::SetPosition(Vec3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }
void Transform::SetRotation(Quat q) { SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q); }
void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
  SetPosition(p);
  SetRotation(q);
}

void Transform::Rotate(Vec3 eulerDegrees) { SetLocalRotation(localRotation_ * Euler(eulerDegrees)); }

void Transform::LookAt(Vec3 worldTarget, Vec3 worldUp) { SetRotation(LookRotation(worldTarget - position(), worldUp)); }

void Transform::DetachFromParent() {
  if (parent_) {
    std::erase(parent_->children_, this);
    parent_ = nullptr;
  } else {
    owner_->scene().RemoveRoot(this);
  }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->IsChildOf(this)) return;  // would make a cycle
  bool wasActive = owner_->activeInHierarchy();
  Vec3 p = position();
  Quat q = rotation();
  Vec3 s = lossyScale();
  DetachFromParent();
  parent_ = parent;
  if (parent)
    parent->children_.push_back(this);
  else
    owner_->scene().AddRoot(this);
  dirty_ = false;
  MarkDirty();
  if (worldPositionStays) {
    SetPosition(p);
    SetRotation(q);
    Vec3 ps = parent ? parent->lossyScale() : Vec3(1);
    // A world scale of 6 under a parent scale of 2 gives 3. On an axis where the parent's scale is
    // 0, the old world scale is used to avoid dividing by zero.
    SetLocalScale(Vec3(ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y, ps.z != 0 ? s.z / ps.z : s.z));
  }
  // Compared after the placement is final, so callbacks run by the scene see the new pose.
  bool isActive = owner_->activeInHierarchy();
  if (wasActive && !isActive) owner_->scene().Deactivated(*owner_);
  if (!wasActive && isActive) owner_->scene().Activated(*owner_);
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : t->children_)
      if (c->owner_->name() == part) {
        // The first child with the name is taken for good; a later sibling of the same name is not
        // tried if the rest of the path fails.
        next = c;
        break;
      }
    if (!next) return nullptr;
    t = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : owner_->scene().roots();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == this) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) {
    owner_->scene().RemoveRoot(this);
    owner_->scene().AddRoot(this, index);
    return;
  }
  auto& list = parent_->children_;
  std::erase(list, this);
  // Clamped against the list without this node: of 4 children, index 9 becomes 3, the last place.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

}  // namespace eng
