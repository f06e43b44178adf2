/*
 * Derives the view and projection from the object's transform and the screen's size, and converts
 * points between world and screen. Screen positions are in pixels with y down, and their z is the
 * depth along the camera's forward axis. Both directions share verticalFieldOfView and aspect, so
 * they stay in step.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace eng {

void Camera::OnEnable() { renderer_ = JoinRenderer(*this, renderSlot_); }
void Camera::OnDisable() { LeaveRenderer(*this, renderer_, renderSlot_); }

Vec2 Camera::screenSize() const {
  // At least 1 by 1, so a screen without size can't cause a division by zero.
  const Screen& s = engine().screen();
  return {static_cast<float>(std::max(s.width, 1)), static_cast<float>(std::max(s.height, 1))};
}

float Camera::aspect() const {
  Vec2 s = screenSize();
  return s.x / s.y;
}

float Camera::verticalFieldOfView() const {
  const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
  const float a = aspect();
  if (minAspect <= 0 || a >= minAspect) return fov;
  // Widens the view on narrow screens to keep the width seen at minAspect: 60 degrees with a
  // minAspect of 1 becomes about 98 at an aspect of 0.5.
  const float tanHalf = std::tan(glm::radians(fov) * 0.5f) * minAspect / a;
  return std::min(glm::degrees(2 * std::atan(tanHalf)), 179.0f);
}

Mat4 Camera::viewMatrix() const {
  // World is left-handed (+z forward); GL eye space looks down -z, so mirror z.
  const Transform& t = transform();
  // The object's scale is left out, so it can't distort the view.
  Mat4 world = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
  return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(world);
}

Mat4 Camera::projectionMatrix() const {
  // Far stays beyond near, or the projection would divide by zero.
  float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n * 1.001f);
  return glm::perspective(glm::radians(verticalFieldOfView()), aspect(), n, f);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec4 eye = viewMatrix() * Vec4(world, 1);
  Vec4 clip = projectionMatrix() * eye;
  float w = std::fabs(clip.w) > 1e-9f ? clip.w : 1e-9f;
  Vec2 ndc(clip.x / w, clip.y / w);
  // Eye space looks down -z, so the negated z is positive ahead of the camera and negative behind
  // it.
  return {(ndc.x + 1) * 0.5f, (1 - ndc.y) * 0.5f, -eye.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 v = WorldToViewportPoint(world);
  Vec2 s = screenSize();
  return {v.x * s.x, v.y * s.y, v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Ray r = ScreenPointToRay({screen.x, screen.y});
  // The ray's direction has unit length; depth is measured along the forward axis.
  float along = glm::dot(r.direction, transform().forward());
  // A ray 60 degrees off the axis has along = 0.5, so a depth of 10 needs 20 units of ray.
  return r.origin + r.direction * (screen.z / std::max(along, 1e-6f));
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  Vec2 s = screenSize();
  Vec2 ndc(screen.x / s.x * 2 - 1, 1 - screen.y / s.y * 2);
  float tanHalf = std::tan(glm::radians(verticalFieldOfView()) * 0.5f);
  Vec3 local(ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1);
  const Transform& t = transform();
  return {t.position(), glm::normalize(t.rotation() * local)};
}

Camera* MainCamera(Engine& engine) {
  // With a renderer its answer is final, even null; otherwise the first isMain camera wins over a
  // tagged one.
  if (auto* r = engine.Get<Renderer>()) return r->mainCamera();
  Camera* tagged = nullptr;
  for (Scene* scene : {&engine.persistentScene(), &engine.activeScene()})
    for (Camera* c : scene->FindObjectsOfType<Camera>()) {
      if (c->isMain) return c;
      if (!tagged && c->CompareTag("MainCamera")) tagged = c;
    }
  return tagged;
}

}  // namespace eng
