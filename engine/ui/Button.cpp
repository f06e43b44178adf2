/*
 * Runs a button's bindings and listeners, and reports the bindings that can't be called.
 * BindingErrors gathers the messages of both lists through Collect, and serves both the log at
 * Awake and the check of a whole scene.
 */
#include "engine/ui/Button.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

void Collect(const Button& button, const char* list, const std::vector<UiBinding>& bindings,
             std::vector<std::string>& out) {
  for (const UiBinding& b : bindings)
    if (auto problem = BindingProblem(b))
      out.push_back("Button \"" + ObjectPath(button.gameObject()) + "\": " + list + " calls " + *problem);
}

}  // namespace

void Button::Awake() {
  for (const std::string& e : BindingErrors()) log().Error(e);
}

void Button::Click() {
  // Tested once per click, so a binding that clears interactable does not stop the listeners
  // below.
  if (!interactable) return;
  Run(onClick);
  // With the copy, a listener added during a click first runs on the next one.
  auto listeners = listeners_;  // a listener may add or remove listeners
  for (auto& l : listeners) l();
}

void Button::PointerDown() {
  if (interactable) Run(onPointerDown);
}

void Button::Run(const std::vector<UiBinding>& bindings) {
  auto copy = bindings;  // an operation may change the list
  for (const UiBinding& b : copy) Invoke(b);
}

std::vector<std::string> Button::BindingErrors() const {
  std::vector<std::string> out;
  Collect(*this, "onClick", onClick, out);
  Collect(*this, "onPointerDown", onPointerDown, out);
  return out;
}

std::vector<std::string> ValidateButtons(const Scene& scene) {
  std::vector<std::string> out;
  for (Button* b : scene.FindObjectsOfType<Button>(true)) {
    auto errors = b->BindingErrors();
    out.insert(out.end(), errors.begin(), errors.end());
  }
  return out;
}

}  // namespace eng
