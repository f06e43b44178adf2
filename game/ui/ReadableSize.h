// A world sign or counter the camera would show too small to read grows about its own
// place, while the player is near enough to act on it, until its texts' capitals stand
// kLeastCapHeight pixels tall on the HUD's 1080 x 1920 reference screen (12 CSS pixels
// on a phone of device pixel ratio 3), up to maxScale; farther off it eases down to a
// smaller least size (kFarCapHeight), so signs across the island do not crowd the view
// yet can still be read, and it is never drawn smaller than laid out. It multiplies whatever scale the sign has this
// frame, so a tip that grows open or a label that flies off keeps its animation.
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace eng {
class Camera;
}

namespace game {

class ReadableSize : public eng::Component {
 public:
  // Reference pixels: 36 with room for the far end of a slanted sign, measured at its middle.
  static constexpr float kLeastCapHeight = 40;
  // Farther off than reach + fade, a sign still reads at 30 (9 CSS pixels on a phone), so
  // the stations across the island can be told apart.
  static constexpr float kFarCapHeight = 30;

  // Level data.
  float maxScale = 4;
  float reach = 6;  // ground distance from the player within which it reads at full size
  float fade = 4;   // beyond reach, the distance over which it eases back to its own size

  static void Fields(eng::FieldList<ReadableSize>& f) {
    TIDY_FIELD(f, maxScale);
    TIDY_FIELD(f, reach);
    TIDY_FIELD(f, fade);
  }

  void Start() override;
  void PreRender() override;
  float Factor() const { return factor_; }

  // How many times larger than now the sign must be for its smallest text to read.
  float Growth(const eng::Camera& camera) const;

 private:
  // How much of its growth it takes, from the player's distance: 1 within reach.
  float Nearness() const;

  eng::Ref<eng::Transform> player_;
  float factor_ = 1;
  eng::Vec3 written_{0};  // the scale it set last
};

}  // namespace game
