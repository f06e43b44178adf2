// Draws a procedural mesh with its own material at its object's transform.
//
// In files:
//   {"type": "MeshRenderer", "mesh": {"shape": "sphere", "radius": 0.4},
//    "material": {"color": "#ff8844"}, "doubleSided": false}
//
// material() is this renderer's own instance: setting a colour affects this renderer
// only. SetMesh swaps the shape at run time.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace eng {

class Renderer;

class MeshRenderer : public Component {
 public:
  MeshSpec mesh;
  bool doubleSided = false;

  template <class T>
  static void BaseFields(FieldList<T>& f) {
    f("mesh", &MeshRenderer::mesh)("material", &MeshRenderer::material_)("doubleSided", &MeshRenderer::doubleSided);
  }
  static void Fields(FieldList<MeshRenderer>& f) { BaseFields(f); }

  Material& material() { return material_; }
  const Material& material() const { return material_; }
  // The same instance as material(): renderers never share a material.
  Material& sharedMaterial() { return material_; }
  void SetMesh(const MeshSpec& spec);

  void OnEnable() override;
  void OnDisable() override;

  // --- used by the Renderer ---
  virtual MeshId ResolveMesh(MeshLibrary& meshes);
  TextureHandle ResolveTexture(TextureStore& textures);
  uint64_t batchKey = ~0ull;  // last frame's key and bucket, to skip the lookup
  uint32_t batchBucket = 0;

 protected:
  Material material_;
  MeshId meshId_ = kNoMesh;
  Renderer* renderer_ = nullptr;

 private:
  friend class Renderer;
  int renderSlot_ = -1;
  std::string resolvedTextureName_;
  TextureHandle resolvedTexture_ = 0;
};

}  // namespace eng
