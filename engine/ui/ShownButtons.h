// The buttons a player can see and reach right now, for a page that offers them as its
// own (to a screen reader or a keyboard): active, on the screen and not covered at their
// centre by another element (an open panel's backdrop covers the HUD behind it). Each is
// named by its object, which UiSystem::PressButton takes, and labelled with its `label`
// (an icon button's words) or else the texts inside it.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace eng {

struct ShownButton {
  std::string name;
  std::string label;
  bool interactable = true;
  bool operator==(const ShownButton&) const = default;
};

std::vector<ShownButton> ShownButtons(Engine& engine);

}  // namespace eng
