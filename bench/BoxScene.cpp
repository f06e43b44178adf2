/*
 * Fills a scene with a cube-shaped grid of coloured boxes and a camera placed to see all of it.
 * Both halves take the grid's side from the same Side function, so the camera's distance follows
 * the number of boxes. Colours and speeds come from a hash of the box's index, not from a random
 * generator, so equal sizes give equal scenes on each run.
 */
#include "bench/BoxScene.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace benchscene {

namespace {

using eng::Vec3;

// The same numbers as pages/scene.js.
constexpr float kCube = 0.5f, kSpacing = 1.0f;

// Mixes the bits so that neighbouring indices give unrelated values. It relies on unsigned
// arithmetic wrapping round.
uint32_t Hash(uint32_t i) {
  uint32_t h = (i ^ 0x9e3779b9u) * 0x85ebca6bu;
  h = (h ^ (h >> 13)) * 0xc2b2ae35u;
  return h ^ (h >> 16);
}

// The smallest side whose cube holds n boxes: 1000 gives 10 and 1001 gives 11. The small
// subtraction keeps a cube root that lands just above a whole number from adding a layer.
int Side(int n) { return static_cast<int>(std::ceil(std::cbrt(static_cast<double>(n)) - 1e-9)); }

// A full turn a second about y, tipping over x and back on the way.
std::shared_ptr<eng::AnimatorController> Spin() {
  return std::make_shared<eng::AnimatorController>(eng::AnimatorController::FromJson(eng::Json::parse(R"({
    "states": [{"name": "Spin", "loop": true, "length": 1, "tracks": [
      {"property": "rotation", "keys": [[0, [0, 0, 0]], [0.25, [40, 90, 0]], [0.5, [0, 180, 0]],
                                        [0.75, [-40, 270, 0]], [1, [0, 360, 0]]]}]}]})")));
}

// The camera of scene.js: the grid's bounding sphere fits the narrower field of view.
void AddCamera(eng::Scene& scene, const BoxSceneSize& p) {
  // 10000 boxes make a side of 22 and a radius of about 19.1. On a 720 by 1280 screen the
  // horizontal half angle, about 14.7 degrees, is the narrower one and puts the camera about 75
  // away, well inside the far plane.
  const double radius = Side(p.boxes) * kSpacing * std::sqrt(3.0) / 2, fov = 50;
  const double halfV = fov * M_PI / 360, halfH = std::atan(std::tan(halfV) * p.width / p.height);
  const double distance = radius / std::sin(std::min(halfV, halfH));
  const Vec3 eye = glm::normalize(Vec3(0.35f, 0.45f, 1.0f)) * static_cast<float>(distance);
  eng::GameObject* camera = scene.CreateObject("Main Camera");
  camera->transform().SetPosition(eye);
  camera->transform().LookAt(Vec3(0));
  auto* view = camera->AddComponent<eng::Camera>();
  view->isMain = true;
  view->fieldOfView = static_cast<float>(fov);
  view->nearClipPlane = 0.1f;
  view->farClipPlane = 1000;
  view->backgroundColor = eng::Color(0, 0, 0, 1);
  eng::GameObject* sun = scene.CreateObject("Sun");
  sun->transform().LookAt(-Vec3(1, 2, 3));
  sun->AddComponent<eng::Light>();
}

void AddBoxes(eng::Scene& scene, const BoxSceneSize& p) {
  // Stays null for a still scene, and the loop below then adds no Animator at all.
  const std::shared_ptr<eng::AnimatorController> spin = p.still ? nullptr : Spin();
  eng::MeshSpec shape;
  shape.shape = "box";
  shape.size = Vec3(kCube);
  const int side = Side(p.boxes);
  const float o = (side - 1) * 0.5f;
  for (int i = 0; i < p.boxes; ++i) {
    eng::GameObject* box = scene.CreateObject("Box");
    // x runs fastest, then y, then z, centred on the origin by o. With side 3, box 5 lands at (1,
    // 0, -1).
    box->transform().SetLocalPosition(Vec3(i % side - o, (i / side) % side - o, i / (side * side) - o) * kSpacing);
    auto* renderer = box->AddComponent<eng::MeshRenderer>();
    renderer->SetMesh(shape);
    // The offset gives the colour a different hash input from the speed below. Each channel lies
    // between 0.1 and 1, so no box is black like the background.
    const uint32_t hc = Hash(static_cast<uint32_t>(i) + 7777);
    renderer->material().color = eng::Color(0.1f + 0.9f * (hc & 255) / 255.0f, 0.1f + 0.9f * ((hc >> 8) & 255) / 255.0f,
                                            0.1f + 0.9f * ((hc >> 16) & 255) / 255.0f, 1);
    if (!spin) continue;
    auto* animator = box->AddComponent<eng::Animator>();
    animator->SetController(spin);
    // Speeds from 0.2 to 1.2 let the boxes drift out of step although they share one controller.
    animator->speed = 0.2f + (Hash(static_cast<uint32_t>(i)) & 1023) / 1023.0f;
  }
}

}  // namespace

void BuildBoxScene(eng::Scene& scene, const BoxSceneSize& size) {
  AddCamera(scene, size);
  AddBoxes(scene, size);
}

}  // namespace benchscene
