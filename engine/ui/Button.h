// A pressable element. A press that begins on the button and is released over it calls
// onClick; onPointerDown is called as the press begins (HUD buttons use it to tell the
// joystick to stand aside). While pressed the button's subtree is tinted and shrunk a
// little; a button that is not interactable is tinted with disabledTint and ignores
// presses (it still blocks them from the play field).
//
// A scene file whose button binds an operation that does not exist does not load (a
// SceneLoadError naming the file, the button and the call, see UiBinding). Buttons set
// up in code are checked when they wake: each bad binding is an error in the log,
// naming the button and the call, and is never called.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/UiBinding.h"

namespace eng {

class Scene;

class Button : public Component {
 public:
  bool interactable = true;
  Color pressedTint{0.78f, 0.78f, 0.78f, 1};
  Color disabledTint{0.6f, 0.6f, 0.6f, 0.7f};
  float pressedScale = 0.95f;
  std::vector<UiBinding> onClick;
  std::vector<UiBinding> onPointerDown;
  // What the button does in words, for an icon button (ShownButtons); a button with a
  // text inside is named by that text.
  std::string label;

  static void Fields(FieldList<Button>& f) {
    f("interactable", &Button::interactable)("label", &Button::label)("pressedTint", &Button::pressedTint)(
        "disabledTint", &Button::disabledTint)("pressedScale", &Button::pressedScale)("onClick", &Button::onClick)(
        "onPointerDown", &Button::onPointerDown);
  }
  static void Methods(MethodList<Button>& m) { m("Click", &Button::Click); }

  void Awake() override;

  // Runs the onClick bindings, then the listeners added in code. Does nothing when the
  // button is not interactable.
  void Click();
  void PointerDown();
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }

  bool pressed() const { return pressed_; }
  void SetPressed(bool pressed) { pressed_ = pressed; }

  // One message per binding that can't be called.
  std::vector<std::string> BindingErrors() const;

 private:
  void Run(const std::vector<UiBinding>& bindings);

  std::vector<std::function<void()>> listeners_;
  bool pressed_ = false;
};

// The binding errors of every button in a scene, active or not, for loaders that want
// to refuse the scene.
std::vector<std::string> ValidateButtons(const Scene& scene);

}  // namespace eng
