// A button's call bound in a scene file: an operation, by name, of a component type on
// a target object. Operations are those the type lists in its Methods():
//
//   "onClick": [{"target": {"ref": "HUD"}, "component": "UiManager", "operation": "OnClickHome"}]
#pragma once
#include <optional>
#include <string>

#include "engine/core/Reflect.h"

namespace eng {

struct UiBinding {
  Ref<GameObject> target;
  std::string component;
  std::string operation;

  static void Fields(FieldList<UiBinding>& f) {
    f("target", &UiBinding::target)("component", &UiBinding::component)("operation", &UiBinding::operation);
  }
};

// Why the binding can't be called ("Hud.Missing, which does not exist"), or nothing.
std::optional<std::string> BindingProblem(const UiBinding& binding);
// Calls it; false (and nothing happens) when BindingProblem would report one.
bool Invoke(const UiBinding& binding);

// "Canvas/Panel/Button": an object's place in its scene, for messages.
std::string ObjectPath(const GameObject& object);

}  // namespace eng
