// A crowd milling about inside a rectangle, e.g. visitors at a landmark. The crowd
// target wanders between random points of the rectangle spanned by `startPos` and
// `endPos`; every other direct child of this object is a member that keeps picking
// spots around the target and turning to look about. Changes nothing in the game.
#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"

namespace game {

class CrowdSimple : public eng::Component {
 public:
  static constexpr float kArrived = 0.5f;

  // Level data.
  float randomRange = 1;                    // members' spread around the target
  float rotationSpeed = 10;                 // members' turning rate
  eng::Vec2 crowdSpeed{1, 2};               // target speed range, units per second
  eng::Vec2 entitySpeed{1, 2};              // member speed range
  eng::Vec2 entityScaleRandom{0.5f, 1.2f};  // member scale range
  eng::Ref<eng::Transform> startPos;
  eng::Ref<eng::Transform> endPos;
  std::vector<eng::Ref<eng::GameObject>> crowd;  // kept for the level files; not used
  eng::Ref<eng::Transform> crowdTarget;

  static void Fields(eng::FieldList<CrowdSimple>& f);

  void Start() override;

  int Members() const { return members; }

 private:
  bool IsMarker(const eng::Transform& child) const;
  eng::Routine CrowdMove(eng::Transform& target);
  eng::Routine EntityMove(eng::Transform& entity);
  eng::Vec3 AroundTarget();

  eng::Random random_;
  int members = 0;
};

}  // namespace game
