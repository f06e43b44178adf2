#include "game/feedback/BillboardSystem.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace game {

void BillboardSystem::Fields(eng::FieldList<BillboardSystem>& f) {
  TIDY_FIELD(f, cam);
  TIDY_FIELD(f, startAngle);
  TIDY_FIELD(f, fixaAngleX);
  TIDY_FIELD(f, fixAngleXMode);
  TIDY_FIELD(f, reverseY);
  TIDY_FIELD(f, fixX);
  TIDY_FIELD(f, fixY);
  TIDY_FIELD(f, fixZ);
}

void BillboardSystem::Start() {
  cam = eng::MainCamera(engine());
  startAngle = transform().localEulerAngles();
}

// After the camera rig has moved this frame, so the label never lags a frame behind.
// It turns to the camera's view, not to the camera's position: a label that passes under
// the camera (near the bottom of the screen) would otherwise swing sideways and over as
// the direction to the camera turns steep and short.
void BillboardSystem::LateUpdate() {
  if (!cam) cam = eng::MainCamera(engine());
  if (!cam) return;
  transform().LookAt(transform().position() - cam->transform().forward());
  eng::Vec3 angles = transform().localEulerAngles();
  if (fixX) angles.x = startAngle.x;
  if (fixY) angles.y = startAngle.y;
  if (fixZ) angles.z = startAngle.z;
  if (fixAngleXMode) angles.x = fixaAngleX;
  if (reverseY) angles.y += 180;
  transform().SetLocalEulerAngles(angles);
}

}  // namespace game
