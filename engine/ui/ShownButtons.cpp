/*
 * Lists the usable buttons of the active scene, then of the persistent one, by passing each
 * through activity, screen and hit tests. Without a UiSystem the list is empty.
 */
#include "engine/ui/ShownButtons.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {

// The words of the active texts inside a button, in the order they are laid out.
void CollectTexts(const GameObject& object, std::string& out) {
  // Stops at an inactive object, so texts anywhere below it are left out too.
  if (!object.activeSelf()) return;
  if (const Text* text = object.GetComponent<Text>(); text && text->enabled() && !text->text.empty()) {
    if (!out.empty()) out += ' ';
    out += text->text;
  }
  for (const Transform* child : object.transform().children()) CollectTexts(child->gameObject(), out);
}

bool OnScreen(const UiRect& rect, const Screen& screen) {
  // Strict comparisons: a rectangle that only touches the screen's edge counts as off it.
  return rect.max.x > 0 && rect.max.y > 0 && rect.min.x < float(screen.width) && rect.min.y < float(screen.height);
}

}  // namespace

std::vector<ShownButton> ShownButtons(Engine& engine) {
  std::vector<ShownButton> shown;
  const UiSystem* ui = engine.Get<UiSystem>();
  if (!ui) return shown;
  for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
    for (Button* button : scene->FindObjectsOfType<Button>()) {
      GameObject& object = button->gameObject();
      const RectTransform* rect = object.GetComponent<RectTransform>();
      if (!object.activeInHierarchy() || !rect) continue;
      const UiRect box = rect->pixelRect();
      if (!OnScreen(box, engine.screen())) continue;
      const GameObject* hit = ui->HitTestPixel((box.min + box.max) * 0.5f);
      // The hit may be an icon or text inside the button, so the nearest Button at or above it is
      // compared.
      if (!hit || hit->GetComponentInParent<Button>() != button) continue;
      ShownButton entry{object.name(), button->label, button->interactable};
      if (entry.label.empty()) CollectTexts(object, entry.label);
      // A button with neither label nor active text is left out, having no words to offer.
      if (!entry.label.empty()) shown.push_back(std::move(entry));
    }
  return shown;
}

}  // namespace eng
