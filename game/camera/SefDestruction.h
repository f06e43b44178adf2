// An effect or prop that removes itself: after a lifetime drawn from `life` it sinks a
// little and shrinks to nothing within a fifth of a second, then is removed.
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"

namespace game {

class SefDestruction : public eng::Component {
 public:
  static constexpr float kShrinkRate = 5;  // per second: the shrink takes a fifth of a second

  eng::Vec2 life{3, 4};  // lifetime range, seconds

  static void Fields(eng::FieldList<SefDestruction>& f) { TIDY_FIELD(f, life); }

  void OnEnable() override;

 private:
  eng::Routine Vanish();

  eng::Random random_;
};

}  // namespace game
