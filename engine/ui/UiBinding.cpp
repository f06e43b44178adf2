/*
 * Loads, saves, copies and calls a binding that names a component type and an operation on a
 * target object. Loading fills in the fields and postpones the check of the call until references
 * are resolved. The check and the call itself look up the component and method in the same way, so
 * a binding reported as callable is one that Invoke can run.
 */
#include "engine/ui/UiBinding.h"

namespace eng {
namespace {

Component* FindComponent(GameObject& object, const std::string& typeName) {
  for (auto& c : object.components())
    if (c->type() && c->type()->name == typeName) return c.get();
  return nullptr;
}

const std::vector<FieldInfo>& BindingFields() {
  static const std::vector<FieldInfo> fields = FieldsOf<UiBinding>();
  return fields;
}

}  // namespace

void FieldCodec<UiBinding>::Load(const Json& j, UiBinding& v, LoadContext& c) {
  if (!j.is_object())
    c.Fail(
        "expected a binding like {\"target\": {\"ref\": \"HUD\"}, \"component\": ..., "
        "\"operation\": ...}, got " +
        j.dump());
  LoadFields(BindingFields(), &v, j, c, c.where.field);
  UiBinding* binding = &v;
  LoadContext* ctx = &c;
  // The lambda keeps raw pointers to v and c, so both must stay alive and at the same address
  // until the deferred work runs.
  c.Defer([binding, ctx] {  // after the target reference, deferred before us, resolves
    if (auto problem = BindingProblem(*binding)) ctx->Fail("calls " + *problem);
  });
}

Json FieldCodec<UiBinding>::Save(const UiBinding& v) { return SaveFields(BindingFields(), &v); }

void FieldCodec<UiBinding>::Copy(UiBinding& dst, const UiBinding& src, const RemapContext& r) {
  for (const FieldInfo& f : BindingFields()) f.copy(&dst, &src, r);
}

// The target is checked first because the later messages and lookups dereference it.
std::optional<std::string> BindingProblem(const UiBinding& b) {
  std::string call = b.component + "." + b.operation;
  if (!b.target) return call + ", whose target object is missing";
  Component* c = FindComponent(*b.target, b.component);
  if (!c) return call + ", but \"" + ObjectPath(*b.target) + "\" has no " + b.component + " component";
  if (!c->type()->FindMethod(b.operation)) return call + ", which does not exist";
  return std::nullopt;
}

// Names are looked up again on each call, so a target or component that has since gone gives
// false.
bool Invoke(const UiBinding& b) {
  if (!b.target) return false;
  Component* c = FindComponent(*b.target, b.component);
  if (!c) return false;
  const MethodInfo* m = c->type()->FindMethod(b.operation);
  if (!m) return false;
  m->call(c->type()->self(c));
  return true;
}

}  // namespace eng
