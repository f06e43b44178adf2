// A floating world label (a gate's price, a hint sign, a station's sign) that hides
// while the HUD covers any of it (the title band of counters, level title, progress bar
// and stars; the buttons beside it; an open panel or a hint card) or the screen's edge
// cuts it. A label seen half under the HUD or half off the screen reads as clutter, so
// it shows only once all of it (its card and every glyph of its texts) is clear, and
// comes back as the camera brings it in. A button in the world (clearOfButtons) also
// hides while it touches any of the HUD's buttons, so no tap lands on two things at once.
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/ui/UiGeometry.h"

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
    TIDY_FIELD(f, halfSize);
    TIDY_FIELD(f, clearOfButtons);
  }

  void OnEnable() override { PreRender(); }  // a sign shown this frame is checked before it is drawn
  void PreRender() override;
  bool Covered() const { return covered_; }

  // The lowest pixel row of the band, from the top of the screen; 0 without a HUD.
  static float BandBottom(const UiManager& hud);
  // Whether a screen box (pixels, y down) touches one of the HUD's shown buttons.
  static bool OnAButton(const UiManager& hud, eng::Vec2 min, eng::Vec2 max);
  // The label's card and texts on the screen, in pixels; *behind when some of it is
  // behind the camera.
  eng::UiRect ScreenRect(const eng::Camera& camera, bool* behind) const;

 private:
  void Show(bool shown);

  eng::Ref<UiManager> hud_;
  bool covered_ = false;
};

}  // namespace game
