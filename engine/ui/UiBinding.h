// A button's call bound in a scene file: an operation, by name, of a component type on
// a target object. Operations are those the type lists in its Methods():
//
//   "onClick": [{"target": {"ref": "HUD"}, "component": "UiManager", "operation": "OnClickHome"}]
//
// A scene or prefab file with a binding that can't be called does not load: the
// SceneLoadError names the file, the button's object and the call.
#pragma once
#include <optional>
#include <string>

#include "engine/core/DataMessage.h"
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

// Loads like any record, then checks the call once the file's references resolve.
template <>
struct FieldCodec<UiBinding> {
  static void Load(const Json& j, UiBinding& v, LoadContext& c);
  static Json Save(const UiBinding& v);
  static void Copy(UiBinding& dst, const UiBinding& src, const RemapContext& r);
};

// Why the binding can't be called ("Hud.Missing, which does not exist"), or nothing.
std::optional<std::string> BindingProblem(const UiBinding& binding);
// Calls it; false (and nothing happens) when BindingProblem would report one.
bool Invoke(const UiBinding& binding);

}  // namespace eng
