// A floating world label (a gate's price, a hint sign, a station's sign) that hides
// while the HUD's title band covers it: the counters, the level title, the progress bar
// and the stars. A label seen half under the band reads as clutter, so it shows only
// once all of it is below the band, and comes back as the camera brings it down.
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace game {

class UiManager;

class HudClearance : public eng::Component {
 public:
  eng::Vec2 halfSize{1.3f, 0.55f};  // half the label's card, in its own units

  static void Fields(eng::FieldList<HudClearance>& f) { f("halfSize", &HudClearance::halfSize); }

  void LateUpdate() override;
  bool Covered() const { return covered_; }

  // The lowest pixel row of the band, from the top of the screen; 0 without a HUD.
  static float BandBottom(const UiManager& hud);

 private:
  void Show(bool shown);

  eng::Ref<UiManager> hud_;
  bool covered_ = false;
};

}  // namespace game
