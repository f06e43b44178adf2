/*
 * Handles an object's active state and the attaching of its components, telling the owning scene
 * about both.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"

namespace eng {

GameObject::GameObject(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)) {}

GameObject::~GameObject() = default;

Engine& GameObject::engine() const { return scene_->engine(); }

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->gameObject().activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  // Compared before and after the change, because under an inactive parent the flag flips without
  // changing the effective state, and the scene is then not called.
  bool was = activeInHierarchy();
  activeSelf_ = active;
  bool now = activeInHierarchy();
  if (was && !now) scene_->Deactivated(*this);
  if (!was && now) scene_->Activated(*this);
}

Component* GameObject::AddComponent(const ComponentType& type) { return Attach(type.make(), &type); }

Component* GameObject::Attach(std::unique_ptr<Component> c, const ComponentType* type) {
  // Owner, type and hooks are filled in before ComponentAdded, so the scene gets a complete
  // component. Without a type, no hooks are set.
  c->object_ = this;
  c->type_ = type;
  c->hooks_ = type ? type->hooks : 0;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  scene_->ComponentAdded(*raw);
  return raw;
}

}  // namespace eng
