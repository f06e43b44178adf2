/*
 * Puts file, object, field and message together through DataMessage and wraps the text in a
 * SceneLoadError.
 */
#include "engine/scene/SceneLoadError.h"

#include "engine/core/DataMessage.h"

namespace eng {

SceneLoadError LoadErrorAt(const std::string& file, const std::string& object, const std::string& field,
                           const std::string& message) {
  return SceneLoadError(DataMessage(file, object, field, message));
}

}  // namespace eng
