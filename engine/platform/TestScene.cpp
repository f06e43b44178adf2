/*
 * Fills a scene with a camera, a sun and coloured meshes, sharing the helpers that turn a
 * position, size and colour into an object. The ground's top lies at y = 0, and the shapes above
 * it are placed at half their height so that they rest on it. The piece field derives its ground
 * size and camera position from the number of pieces.
 */
#include "engine/platform/TestScene.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

namespace {

void AddShape(Scene& scene, const char* name, const char* shape, Vec3 position, Vec3 size, Color color) {
  GameObject* object = scene.CreateObject(name);
  object->transform().SetLocalPosition(position);
  auto* renderer = object->AddComponent<MeshRenderer>();
  MeshSpec mesh;
  mesh.shape = shape;
  mesh.size = size;
  // One size serves the three shapes: its x is the diameter, its y the height.
  mesh.radius = size.x * 0.5f;
  mesh.height = size.y;
  renderer->SetMesh(mesh);
  renderer->material().SetColor("_BaseColor", color);
}

void AddBox(Scene& scene, const char* name, Vec3 position, Vec3 size, Color color) {
  AddShape(scene, name, "box", position, size, color);
}

void AddCameraAndSun(Scene& scene, Vec3 cameraAt, Vec3 lookAt) {
  GameObject* camera = scene.CreateObject("Main Camera");
  camera->SetTag("MainCamera");
  camera->transform().SetLocalPosition(cameraAt);
  camera->transform().LookAt(lookAt);
  auto* view = camera->AddComponent<Camera>();
  view->isMain = true;
  view->farClipPlane = 1000;

  GameObject* sun = scene.CreateObject("Sun");
  sun->transform().SetLocalEulerAngles(Vec3(50, -30, 0));
  sun->AddComponent<Light>();
}

}  // namespace

void BuildTestScene(Scene& scene) {
  AddCameraAndSun(scene, Vec3(0, 9, -9), Vec3(0, 0, 0.5f));

  AddBox(scene, "Ground", Vec3(0, -0.1f, 0), Vec3(10, 0.2f, 10), Color(0.45f, 0.75f, 0.35f, 1));
  AddBox(scene, "Red", Vec3(-2.5f, 0.5f, 0), Vec3(1, 1, 1), Color(0.92f, 0.30f, 0.28f, 1));
  AddBox(scene, "Yellow", Vec3(0, 0.75f, 1.5f), Vec3(1.2f, 1.5f, 1.2f), Color(0.98f, 0.80f, 0.25f, 1));
  AddBox(scene, "Blue", Vec3(2.5f, 0.4f, -0.5f), Vec3(1.4f, 0.8f, 0.8f), Color(0.25f, 0.50f, 0.92f, 1));
  AddBox(scene, "White", Vec3(0.5f, 0.3f, -2.5f), Vec3(0.6f, 0.6f, 0.6f), Color(0.95f, 0.95f, 0.95f, 1));
}

void BuildPieceField(Scene& scene, int count) {
  static const char* kShapes[] = {"box", "sphere", "cylinder"};
  static const Color kColors[] = {{0.92f, 0.30f, 0.28f, 1}, {0.98f, 0.80f, 0.25f, 1}, {0.25f, 0.50f, 0.92f, 1}};
  // The smallest square that holds count pieces: 10 gives a side of 4, with some cells left empty.
  // The minimum of 1 keeps a ground under an empty field.
  const int side = std::max(1, int(std::ceil(std::sqrt(double(count)))));
  const float spacing = 0.6f, half = side * spacing * 0.5f;
  AddCameraAndSun(scene, Vec3(0, half * 2.6f + 4, -half * 1.6f - 4), Vec3(0, 0, 0));
  AddBox(scene, "Ground", Vec3(0, -0.1f, 0), Vec3(side * spacing + 2, 0.2f, side * spacing + 2),
         Color(0.45f, 0.75f, 0.35f, 1));
  for (int i = 0; i < count; ++i) {
    // Shape and colour share the index, so pieces come in three looks: red box, yellow sphere,
    // blue cylinder.
    const int kind = i % 3;
    // With side 4 and half 1.2, piece 5 is in column 1, row 1, at x = z = -0.6.
    const Vec3 at(-half + (i % side) * spacing, 0.2f, -half + (i / side) * spacing);
    AddShape(scene, "Piece", kShapes[kind], at, Vec3(0.4f), kColors[kind]);
  }
}

}  // namespace eng
