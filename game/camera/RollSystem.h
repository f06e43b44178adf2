// Something that rolls out over a fixed stretch while it reshapes, e.g. a hay bale
// unrolling along a path: its progress `blend` runs from 0 to 100 at `blendSpeed` a
// second, and drives the mesh's blend shape, the texture's tiling and offset, the
// heights of the two pivots and of the object itself, and its world x from
// `posTester` x to `posTester` y. The core spins about its own x axis until the roll
// is done. Changes nothing in the game.
#pragma once
#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace eng {
class MeshRenderer;
class SkinnedMeshRenderer;
}  // namespace eng

namespace game {

class RollSystem : public eng::Component {
 public:
  static constexpr float kDone = 100;

  // Level data.
  eng::Ref<eng::SkinnedMeshRenderer> skinnedMeshRenderer;  // blend shape 0 follows the progress
  eng::Ref<eng::MeshRenderer> mat;                         // whose texture tiling and offset follow curves
  float blend = 0;                                         // progress, 0 to 100
  eng::Curve tile;                                         // texture tiling over progress
  eng::Curve offset;                                       // texture offset over progress
  eng::Curve pivotPos;                                     // local height of pivot over progress
  eng::Curve pivotPosB;                                    // local height of pivotB over progress
  eng::Curve rootYPosition;                                // world height of the object over progress
  eng::Ref<eng::Transform> pivot;                          // the rolling core
  eng::Ref<eng::Transform> pivotB;
  float rotateSpeed = -300;    // spin of the core, degrees per second
  float blendSpeed = 10;       // progress per second
  eng::Vec2 posTester{2, -2};  // world x at progress 0 and at 100

  static void Fields(eng::FieldList<RollSystem>& f);

  void Start() override;
  void Update() override;

 private:
  void Reshape(float dt);
};

}  // namespace game
