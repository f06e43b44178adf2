// Composes a "model" in code the way prefab files do: a parent object with one child
// per part, each child a MeshRenderer of a procedural shape placed under the parent.
//
//   GameObject* tree = BuildModel(scene, "Tree", {
//       {"Trunk", Shape("cylinder").Radius(0.12f).Height(0.8f), Color(0.5f, 0.33f, 0.2f), {0, 0.4f, 0}},
//       {"Crown", Shape("cone").Radius(0.5f).Height(1.2f).Flat(), Color(0.3f, 0.7f, 0.3f), {0, 1.3f, 0}}});
#pragma once
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace eng {

// A MeshSpec with chainable setters.
struct Shape : MeshSpec {
  explicit Shape(std::string name) { shape = std::move(name); }
  Shape& Size(Vec3 s) {
    size = s;
    return *this;
  }
  Shape& Radius(float r) {
    radius = r;
    return *this;
  }
  Shape& Inner(float r) {
    innerRadius = r;
    return *this;
  }
  Shape& Height(float h) {
    height = h;
    return *this;
  }
  Shape& Bevel(float b) {
    bevel = b;
    return *this;
  }
  Shape& Segments(int s) {
    segments = s;
    return *this;
  }
  Shape& Rings(int r) {
    rings = r;
    return *this;
  }
  Shape& Flat(bool f = true) {
    flat = f;
    return *this;
  }
};

struct ModelPart {
  std::string name;
  MeshSpec mesh;
  Color color = Color::White();
  Vec3 position{0};
  Vec3 eulerAngles{0};
  Vec3 scale{1};
  Color emission = Color::Black();
  Shading shading = Shading::Lit;
};

GameObject* BuildModel(Scene& scene, std::string name, const std::vector<ModelPart>& parts,
                       Transform* parent = nullptr);
// Adds the parts as children of an existing object.
void AddModelParts(GameObject& root, const std::vector<ModelPart>& parts);

}  // namespace eng
