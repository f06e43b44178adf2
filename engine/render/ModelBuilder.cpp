/*
 * Builds a parent object with one child per part, setting each child's local transform, mesh and
 * material.
 */
#include "engine/render/ModelBuilder.h"

#include "engine/render/MeshRenderer.h"

namespace eng {

void AddModelParts(GameObject& root, const std::vector<ModelPart>& parts) {
  for (const ModelPart& p : parts) {
    GameObject* child = root.scene().CreateObject(p.name, &root.transform());
    // Local values, so the parts follow the root wherever it is placed, moved or scaled.
    child->transform().SetLocalPosition(p.position);
    child->transform().SetLocalEulerAngles(p.eulerAngles);
    child->transform().SetLocalScale(p.scale);
    auto* r = child->AddComponent<MeshRenderer>();
    r->SetMesh(p.mesh);
    r->material().color = p.color;
    r->material().emission = p.emission;
    r->material().shading = p.shading;
  }
}

GameObject* BuildModel(Scene& scene, std::string name, const std::vector<ModelPart>& parts, Transform* parent) {
  // The root gets no mesh renderer here; only its children draw.
  GameObject* root = scene.CreateObject(std::move(name), parent);
  AddModelParts(*root, parts);
  return root;
}

}  // namespace eng
