/*
 * Pairs JoinRenderer with LeaveRenderer through the stored pointer and slot; lighting() copies the
 * settings and adds a normalised direction.
 */
#include "engine/render/Light.h"

#include "engine/render/Renderer.h"

namespace eng {

void Light::OnEnable() { renderer_ = JoinRenderer(*this, renderSlot_); }
void Light::OnDisable() { LeaveRenderer(*this, renderer_, renderSlot_); }

SceneLighting Light::lighting() const {
  SceneLighting l;
  static_cast<LightSettings&>(l) = *this;
  l.direction = Normalized(transform().forward());
  return l;
}

}  // namespace eng
