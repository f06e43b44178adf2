/*
 * Builds the text of level-data messages and the slash-separated path that names an object within
 * them.
 */
#include "engine/core/DataMessage.h"

#include "engine/core/GameObject.h"

namespace eng {

std::string DataMessage(std::string_view place, std::string_view object, std::string_view field,
                        std::string_view message) {
  std::string text(place);
  auto add = [&text](const std::string& part, std::string_view joiner) {
    if (!text.empty()) text += joiner;
    text += part;
  };
  if (!object.empty()) add("object \"" + std::string(object) + "\"", ": ");
  // A field follows its object after a comma, but follows a bare place after a colon: "L" and
  // "speed" give L: field "speed". With both left out, add sees empty text and drops the joiner.
  if (!field.empty()) add("field \"" + std::string(field) + "\"", object.empty() ? ": " : ", ");
  if (!text.empty()) text += ": ";
  return text + std::string(message);
}

std::string ObjectPath(const GameObject& object) {
  std::string path = object.name();
  for (const Transform* t = object.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
  return path;
}

}  // namespace eng
