// Sample: copies a template `count` times at random spots within `radius` of the
// object, one copy per `every` seconds, and removes each copy `lifetime` seconds later.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace eng {

class SampleScatter : public Component {
 public:
  static void Fields(FieldList<SampleScatter>& f) {
    f("template", &SampleScatter::templateObject)("count", &SampleScatter::count)("radius", &SampleScatter::radius)(
        "every", &SampleScatter::every)("lifetime", &SampleScatter::lifetime);
  }
  void Start() override;

  Ref<GameObject> templateObject;
  int count = 3;
  float radius = 2;
  float every = 0.25f;
  float lifetime = 1;

 private:
  Routine Scatter();
  Routine RemoveLater(Ref<GameObject> copy);
};

}  // namespace eng
