// A constant spinner, e.g. windmill sails or a buoy's lamp: turns about its own axes.
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace game {

class Rotator : public eng::Component {
 public:
  eng::Vec3 direction{0};  // degrees per second about the object's own x, y and z axes

  static void Fields(eng::FieldList<Rotator>& f) { TIDY_FIELD(f, direction); }

  void Update() override;
};

}  // namespace game
