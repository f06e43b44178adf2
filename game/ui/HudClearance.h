// A floating world label (a gate's price, a hint sign, a station's sign) that hides
// while the HUD's title band covers it: the counters, the level title, the progress bar
// and the stars. A label seen half under the band reads as clutter, so it shows only
// once all of it is below the band, and comes back as the camera brings it down. A
// button in the world (clearOfButtons) also hides while it touches any of the HUD's
// buttons, so no tap lands on two things at once.
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace eng {
class Camera;
}

namespace game {

class UiManager;

class HudClearance : public eng::Component {
 public:
  eng::Vec2 halfSize{1.3f, 0.55f};  // half the label's card, in its own units
  bool clearOfButtons = false;

  static void Fields(eng::FieldList<HudClearance>& f) {
    f("halfSize", &HudClearance::halfSize)("clearOfButtons", &HudClearance::clearOfButtons);
  }

  void LateUpdate() override;
  bool Covered() const { return covered_; }

  // The lowest pixel row of the band, from the top of the screen; 0 without a HUD.
  static float BandBottom(const UiManager& hud);
  // Whether a screen box (pixels, y down) touches one of the HUD's shown buttons.
  static bool OnAButton(const UiManager& hud, eng::Vec2 min, eng::Vec2 max);

 private:
  void Show(bool shown);
  bool TouchesAButton(const eng::Camera& camera) const;

  eng::Ref<UiManager> hud_;
  bool covered_ = false;
};

}  // namespace game
