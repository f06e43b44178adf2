// Sample: reports the frame's pointer transitions and interface button presses as
// events, and warns about presses of buttons the scene does not have.
#pragma once
#include "engine/core/Component.h"

namespace eng {

class SampleProbe : public Component {
 public:
  void Update() override;
};

}  // namespace eng
