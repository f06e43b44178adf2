// Turns a label or sprite toward the main camera's view each frame: it faces the way
// the camera looks, so it reads level and upright anywhere on the screen. With the
// defaults only the heading follows the camera, turned a further half turn, so a label
// whose text reads from behind its forward axis (as the level's labels do) faces the
// camera; the tilt and roll it was placed with stay.
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace eng {
class Camera;
}

namespace game {

class BillboardSystem : public eng::Component {
 public:
  // Level data.
  float fixaAngleX = 0;        // the tilt used with fixAngleXMode
  bool fixAngleXMode = false;  // force the tilt to fixaAngleX
  bool reverseY = true;        // a further half turn about up
  bool fixX = true;            // keep the start tilt
  bool fixY = false;           // keep the start heading
  bool fixZ = true;            // keep the start roll

  // State.
  eng::Ref<eng::Camera> cam;
  eng::Vec3 startAngle{0};

  static void Fields(eng::FieldList<BillboardSystem>& f);

  void Start() override;
  void LateUpdate() override;
};

}  // namespace game
