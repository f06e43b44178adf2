/*
 * Tells bad scene data from other faults by the exception's dynamic type.
 */
#include "engine/platform/GameHooks.h"

#include "engine/scene/SceneLoadError.h"

namespace eng {

ExitStatus StatusOf(const std::exception& error) {
  return dynamic_cast<const SceneLoadError*>(&error) ? kExitSceneError : kExitInternal;
}

}  // namespace eng
