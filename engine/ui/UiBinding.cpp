#include "engine/ui/UiBinding.h"

namespace eng {
namespace {

Component* FindComponent(GameObject& object, const std::string& typeName) {
  for (auto& c : object.components())
    if (c->type() && c->type()->name == typeName) return c.get();
  return nullptr;
}

}  // namespace

std::optional<std::string> BindingProblem(const UiBinding& b) {
  std::string call = b.component + "." + b.operation;
  if (!b.target) return call + ", whose target object is missing";
  Component* c = FindComponent(*b.target, b.component);
  if (!c) return call + ", but \"" + ObjectPath(*b.target) + "\" has no " + b.component + " component";
  if (!c->type()->FindMethod(b.operation)) return call + ", which does not exist";
  return std::nullopt;
}

bool Invoke(const UiBinding& b) {
  if (!b.target) return false;
  Component* c = FindComponent(*b.target, b.component);
  if (!c) return false;
  const MethodInfo* m = c->type()->FindMethod(b.operation);
  if (!m) return false;
  m->call(c->type()->self(c));
  return true;
}

std::string ObjectPath(const GameObject& object) {
  std::string path = object.name();
  for (const Transform* t = object.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
  return path;
}

}  // namespace eng
