#include "engine/render/Light.h"

#include "engine/render/Renderer.h"

namespace eng {

void Light::OnEnable() { renderer_ = JoinRenderer(*this, renderSlot_); }
void Light::OnDisable() { LeaveRenderer(*this, renderer_, renderSlot_); }

SceneLighting Light::lighting() const {
  SceneLighting l;
  l.direction = Normalized(transform().forward());
  l.color = color;
  l.intensity = intensity;
  l.skyColor = skyColor;
  l.groundColor = groundColor;
  l.fog = fog;
  l.fogColor = fogColor;
  l.fogStart = fogStart;
  l.fogEnd = fogEnd;
  return l;
}

}  // namespace eng
