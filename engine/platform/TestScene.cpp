#include "engine/platform/TestScene.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

namespace {

void AddBox(Scene& scene, const char* name, Vec3 position, Vec3 size, Color color) {
  GameObject* box = scene.CreateObject(name);
  box->transform().SetLocalPosition(position);
  auto* renderer = box->AddComponent<MeshRenderer>();
  renderer->mesh.shape = "box";
  renderer->mesh.size = size;
  renderer->material().SetColor("_BaseColor", color);
  // Rebuild with the new size.
  renderer->SetMesh(renderer->mesh);
}

}  // namespace

void BuildTestScene(Scene& scene) {
  GameObject* camera = scene.CreateObject("Main Camera");
  camera->SetTag("MainCamera");
  camera->transform().SetLocalPosition(Vec3(0, 9, -9));
  camera->transform().LookAt(Vec3(0, 0, 0.5f));
  camera->AddComponent<Camera>()->isMain = true;

  GameObject* sun = scene.CreateObject("Sun");
  sun->transform().SetLocalEulerAngles(Vec3(50, -30, 0));
  sun->AddComponent<Light>();

  AddBox(scene, "Ground", Vec3(0, -0.1f, 0), Vec3(10, 0.2f, 10), Color(0.45f, 0.75f, 0.35f, 1));
  AddBox(scene, "Red", Vec3(-2.5f, 0.5f, 0), Vec3(1, 1, 1), Color(0.92f, 0.30f, 0.28f, 1));
  AddBox(scene, "Yellow", Vec3(0, 0.75f, 1.5f), Vec3(1.2f, 1.5f, 1.2f), Color(0.98f, 0.80f, 0.25f, 1));
  AddBox(scene, "Blue", Vec3(2.5f, 0.4f, -0.5f), Vec3(1.4f, 0.8f, 0.8f), Color(0.25f, 0.50f, 0.92f, 1));
  AddBox(scene, "White", Vec3(0.5f, 0.3f, -2.5f), Vec3(0.6f, 0.6f, 0.6f), Color(0.95f, 0.95f, 0.95f, 1));
}

}  // namespace eng
