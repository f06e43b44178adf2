// A perspective camera. It looks along its object's +z, with +y up.
//
// Screen points are in pixels of the engine's screen, origin top-left, y down (the
// pointer's convention); z of a screen point is the distance in front of the camera
// along its forward axis (negative behind it).
//
//   Vec3 p = cam->WorldToScreenPoint(target.position());   // p.x, p.y pixels; p.z depth
//   Ray r = cam->ScreenPointToRay(engine.pointer().position);
//
// The main camera is the one flagged isMain or tagged "MainCamera" (MainCamera()).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"

namespace eng {

class Renderer;

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  // On screens narrower than this width/height, the view widens to keep this much
  // of the world across: tall phones see the sides a 9:16 screen sees (0 = off).
  float minAspect = 0;
  float nearClipPlane = 0.3f;
  float farClipPlane = 500;
  bool isMain = false;
  Color backgroundColor{0.55f, 0.80f, 0.95f, 1};

  static void Fields(FieldList<Camera>& f) {
    f("fieldOfView", &Camera::fieldOfView)("nearClipPlane", &Camera::nearClipPlane)(
        "farClipPlane", &Camera::farClipPlane)("isMain", &Camera::isMain)("backgroundColor", &Camera::backgroundColor)(
        "minAspect", &Camera::minAspect);
  }

  void OnEnable() override;
  void OnDisable() override;

  Vec2 screenSize() const;  // pixels
  float aspect() const;
  float verticalFieldOfView() const;  // degrees, after minAspect
  Mat4 viewMatrix() const;            // world to GL eye space (looking down -z)
  Mat4 projectionMatrix() const;      // GL clip space, depth -1..1
  Mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }

  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;  // screen.z: depth in front of the camera
  Ray ScreenPointToRay(Vec2 screen) const;
  // 0..1 across the screen, y down like screen points.
  Vec3 WorldToViewportPoint(Vec3 world) const;

 private:
  friend class Renderer;
  int renderSlot_ = -1;
  Renderer* renderer_ = nullptr;
};

// The engine's main camera, or nullptr when no camera is live.
Camera* MainCamera(Engine& engine);

}  // namespace eng
