/*
 * Builds the JSON state of one object and the text record around it. DumpRecord finds the object
 * by path, then ObjectState combines its flags, its transform and the fields that reflection lists
 * for its components.
 */
#include "engine/platform/headless/ObjectDump.h"

#include "engine/core/Reflect.h"

namespace eng {

namespace {

Json Vector(Vec3 v) { return Json::array({v.x, v.y, v.z}); }

Json TransformState(const Transform& t) {
  return {{"position", Vector(t.localPosition())},
          {"rotation", FieldCodec<Quat>::Save(t.localRotation())},
          {"scale", Vector(t.localScale())},
          {"worldPosition", Vector(t.position())}};
}

}  // namespace

Json ObjectState(const GameObject& object) {
  Json components = Json::array();
  for (auto& c : object.components()) {
    const ComponentType* type = c->type();
    // A component with a null type has no name or field list to write, so it is left out.
    if (!type) continue;
    components.push_back({{"type", type->name},
                          {"enabled", c->enabled()},
                          {"fields", SaveFields(type->fields, type->constSelf(c.get()))}});
  }
  return {{"active", object.activeInHierarchy()},
          {"tag", object.tag()},
          {"transform", TransformState(object.transform())},
          {"components", std::move(components)}};
}

GameObject* FindLiveObject(Engine& engine, const std::string& path) {
  // A match already marked destroyed counts as absent, and the search goes on to the persistent
  // scene.
  if (GameObject* o = engine.activeScene().Find(path); o && !o->destroyed()) return o;
  if (GameObject* o = engine.persistentScene().Find(path); o && !o->destroyed()) return o;
  return nullptr;
}

std::string DumpRecord(Engine& engine, const std::string& path) {
  const GameObject* object = FindLiveObject(engine, path);
  if (!object) return "dump " + path + ": no such object";
  // Texts with bad UTF-8 come out with U+FFFD rather than stopping the run.
  return "dump " + path + " " + ObjectState(*object).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace eng
