// A dump of objects in the scene-file form: name, tag, active, transform, components
// with every declared field, children. Values at their defaults (tag "Untagged",
// active, identity placement, no children) are left out. A dumped scene loads back as
// it was, except that references to prefab templates come out as {"ref": name}.
#pragma once
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"

namespace eng {

Json DumpObjectTree(const GameObject& object);
Json DumpScene(const Scene& scene);  // {"objects": [...]}

}  // namespace eng
