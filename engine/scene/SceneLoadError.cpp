/*
 * Puts the place before the message; without an object, the field follows the file directly, as in
 * list.json: field "scenes[0]": unknown key.
 */
#include "engine/scene/SceneLoadError.h"

namespace eng {

SceneLoadError LoadErrorAt(const std::string& file, const std::string& object, const std::string& field,
                           const std::string& message) {
  std::string text = file;
  if (!object.empty()) text += ": object \"" + object + "\"";
  if (!field.empty()) text += (object.empty() ? ": field \"" : ", field \"") + field + "\"";
  return SceneLoadError(text + ": " + message);
}

}  // namespace eng
