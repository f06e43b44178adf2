// The HUD. Only what the joystick needs so far; the HUD itself comes with its subsystem.
#pragma once
#include "engine/core/Component.h"

namespace game {

class UiManager : public eng::Component {
 public:
  // Set while a press that began on a panel or button is held.
  bool OverUi() const { return overUi; }

  bool overUi = false;

  // Refresh the resource counters and the gold display; the HUD fills them in.
  void ShowCurrency() {}
  void ShowGolds() {}
};

}  // namespace game
