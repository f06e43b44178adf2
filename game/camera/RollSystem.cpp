/*
 * Advances one progress value each frame and poses the object from it. Update raises blend first,
 * then Reshape reads the curves at the new value and writes mesh, texture, pivots and position.
 * These are set outright from blend, not added up, so only the spin of pivot builds up from frame
 * to frame.
 */
#include "game/camera/RollSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace game {

void RollSystem::Fields(eng::FieldList<RollSystem>& f) {
  TIDY_FIELD(f, skinnedMeshRenderer);
  TIDY_FIELD(f, mat);
  TIDY_FIELD(f, blend);
  TIDY_FIELD(f, tile);
  TIDY_FIELD(f, offset);
  TIDY_FIELD(f, pivotPos);
  TIDY_FIELD(f, pivotPosB);
  TIDY_FIELD(f, rootYPosition);
  TIDY_FIELD(f, pivot);
  TIDY_FIELD(f, pivotB);
  TIDY_FIELD(f, rotateSpeed);
  TIDY_FIELD(f, blendSpeed);
  TIDY_FIELD(f, posTester);
}

// Drops any progress loaded as level data.
void RollSystem::Start() { blend = 0; }

void RollSystem::Update() {
  const float dt = time().deltaTime;
  blend = std::min(blend + dt * blendSpeed, kDone);
  Reshape(dt);
}

void RollSystem::Reshape(float dt) {
  if (skinnedMeshRenderer) skinnedMeshRenderer->SetBlendShapeWeight(0, blend);
  if (mat) {
    mat->material().SetTextureScale(eng::Vec2(tile.Evaluate(blend)));
    mat->material().SetTextureOffset(eng::Vec2(offset.Evaluate(blend)));
  }
  if (pivotB) {
    eng::Vec3 p = pivotB->localPosition();
    pivotB->SetLocalPosition({p.x, pivotPosB.Evaluate(blend), p.z});
  }
  if (pivot) {
    eng::Vec3 p = pivot->localPosition();
    pivot->SetLocalPosition({p.x, pivotPos.Evaluate(blend), p.z});
    if (blend < kDone) pivot->Rotate(eng::Vec3(rotateSpeed * dt, 0, 0));
  }
  const eng::Vec3 at = transform().position();
  // With posTester at 2 and -2, blend 25 gives a fraction of 0.25 and x = 1.
  transform().SetPosition({eng::Lerp(posTester.x, posTester.y, blend / kDone), rootYPosition.Evaluate(blend), at.z});
}

}  // namespace game
