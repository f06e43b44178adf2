/*
 * Turns each frame's input into sample events. Update tests the two pointer flags separately, so a
 * tap within one frame raises down and then up, before the pressed buttons are looked up by name.
 */
#include "engine/platform/headless/SampleProbe.h"

#include "engine/core/Engine.h"
#include "engine/platform/headless/SampleEvents.h"

namespace eng {

void SampleProbe::Update() {
  const PointerState& pointer = engine().pointer();
  if (pointer.down) SampleEvents::pointerDown.Raise(pointer.position.x, pointer.position.y);
  if (pointer.up) SampleEvents::pointerUp.Raise(pointer.position.x, pointer.position.y);
  for (const std::string& button : engine().input().pressedButtons) {
    if (GameObject* target = gameObject().scene().Find(button))
      SampleEvents::buttonPressed.Raise(target);
    else
      log().Warning("No button named " + button + " in the scene");
  }
}

}  // namespace eng
