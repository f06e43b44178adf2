// What --dump prints of an object: its place (local and world) and every declared
// field of its components, as one line of JSON, so tests outside the engine can check
// state the event trace does not show:
//
//   [f=120 t=2.000] dump Player {"active":true,"components":[{"enabled":true,
//                               "fields":{...},"type":"Player"}],"tag":"Player",
//                               "transform":{"position":[..],"rotation":[..],"scale":[..],
//                                            "worldPosition":[..]}}
//
// An object that is not there at that frame prints `dump PATH: no such object`.
#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"

namespace eng {

Json ObjectState(const GameObject& object);
// The object at path in the active scene, else in the persistent one; nullptr if none.
GameObject* FindLiveObject(Engine& engine, const std::string& path);
// The record after the trace prefix.
std::string DumpRecord(Engine& engine, const std::string& path);

}  // namespace eng
