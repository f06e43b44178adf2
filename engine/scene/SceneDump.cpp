/*
 * Turns objects into JSON from a scene's roots down, recursing through each transform's children.
 * Placement, components and children are built as values of their own first, so that an empty one
 * can be dropped instead of written. Values go through FieldCodec and the types' field lists,
 * which loading uses too.
 */
#include "engine/scene/SceneDump.h"

#include "engine/core/Reflect.h"

namespace eng {

static Json DumpTransform(const Transform& t) {
  Json out = Json::object();
  if (t.localPosition() != Vec3(0)) out["position"] = FieldCodec<Vec3>::Save(t.localPosition());
  if (t.localRotation() != Quat(1, 0, 0, 0)) out["rotation"] = FieldCodec<Quat>::Save(t.localRotation());
  Vec3 s = t.localScale();
  // One number stands for equal axes: (2, 2, 2) becomes 2, while (1, 2, 1) is saved as a vector.
  if (s != Vec3(1)) out["scale"] = s.x == s.y && s.y == s.z ? Json(s.x) : FieldCodec<Vec3>::Save(s);
  return out;
}

static Json DumpComponent(const Component& c) {
  const ComponentType* type = c.type();
  Json out = {{"type", type->name}};
  out.update(SaveFields(type->fields, type->constSelf(&c)));
  if (!c.enabled()) out["enabled"] = false;
  return out;
}

Json DumpObjectTree(const GameObject& object) {
  Json out = {{"name", object.name()}};
  if (object.tag() != "Untagged") out["tag"] = object.tag();
  if (!object.activeSelf()) out["active"] = false;
  if (Json t = DumpTransform(object.transform()); !t.empty()) out["transform"] = t;
  Json components = Json::array();
  // A component whose type() is null has no name or fields to write.
  for (auto& c : object.components())
    if (c->type()) components.push_back(DumpComponent(*c));
  if (!components.empty()) out["components"] = components;
  Json children = Json::array();
  for (const Transform* child : object.transform().children()) children.push_back(DumpObjectTree(child->gameObject()));
  if (!children.empty()) out["children"] = children;
  return out;
}

Json DumpScene(const Scene& scene) {
  Json objects = Json::array();
  for (const Transform* root : scene.roots()) objects.push_back(DumpObjectTree(root->gameObject()));
  return {{"objects", objects}};
}

}  // namespace eng
