// A sign in the world that the camera would cut at a side of the screen slides in along
// the camera's right axis just far enough to be read whole, and goes back to its place
// as the camera comes round. Stations stand near the island's edges, and a phone held
// upright sees little across. Only a sign whose middle is on the screen moves. Its width
// is its card's, or its texts' where they reach farther.
#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace eng {
class Camera;
}

namespace game {

class KeepOnScreen : public eng::Component {
 public:
  // Level data.
  float halfWidth = 1.6f;  // the sign's card's half width, in its own units
  float margin = 0.02f;    // kept clear at each side, a fraction of the screen's width
  // Slides in even with its middle off the screen: a gate's tip, shown only to a player
  // near the gate, who may stand beside it where the gate itself is out of view.
  bool fromOffScreen = false;

  // State.
  eng::Ref<eng::Camera> cam;
  eng::Vec3 home{0};  // the local position it was placed at

  static void Fields(eng::FieldList<KeepOnScreen>& f);

  void Start() override;
  void PreRender() override;

  // How far along the camera's right axis a sign centred at `world` must move to be
  // inside the screen; 0 when it is, or when its middle is off the screen.
  float Shift(const eng::Camera& camera, eng::Vec3 world) const;

 private:
  std::vector<eng::Vec3> Corners(eng::Vec3 world) const;

  eng::Vec3 written_{0};  // the place it set last
};

}  // namespace game
