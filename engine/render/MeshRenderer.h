// Draws a procedural mesh with its own material at its object's transform.
//
// In files:
//   {"type": "MeshRenderer", "mesh": {"shape": "sphere", "radius": 0.4},
//    "material": {"color": "#ff8844"}, "doubleSided": false}
//
// material() is this renderer's own instance: setting a colour affects this renderer
// only. SetMesh swaps the shape at run time.
//
// The renderer keeps a drawn copy of each mesh renderer and updates it only when told:
// a move of the transform (or a parent), SetMesh, or taking the material for writing
// (material() on a non-const renderer) tell it. Set `doubleSided` before enabling.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/render/InstanceBuckets.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace eng {

class Renderer;

class MeshRenderer : public Component, private TransformWatcher {
 public:
  MeshSpec mesh;
  bool doubleSided = false;

  template <class T>
  static void BaseFields(FieldList<T>& f) {
    f("mesh", &MeshRenderer::mesh)("material", &MeshRenderer::material_)("doubleSided", &MeshRenderer::doubleSided);
  }
  static void Fields(FieldList<MeshRenderer>& f) { BaseFields(f); }

  Material& material();
  const Material& material() const { return material_; }
  // The same instance as material(): renderers never share a material.
  Material& sharedMaterial() { return material(); }
  void SetMesh(const MeshSpec& spec);

  void OnEnable() override;
  void OnDisable() override;

  // --- used by the Renderer ---
  virtual MeshId ResolveMesh(MeshLibrary& meshes);
  TextureHandle ResolveTexture(TextureStore& textures);
  // Whether the mesh may change every frame without being told (morphing meshes).
  virtual bool MeshChangesUntold() const { return false; }

 protected:
  Material material_;
  MeshId meshId_ = kNoMesh;
  Renderer* renderer_ = nullptr;
  void Changed(bool onlyMoved = false);

 private:
  friend class Renderer;
  friend class MeshMerger;
  // Listed already: a move adds nothing to what the next build redoes.
  void WorldChanged(Transform&) override {
    if (changedSlot_ < 0) Changed(true);
  }
  bool onlyMoved_ = false;  // since the last build nothing but the placement changed
  int renderSlot_ = -1;
  int changedSlot_ = -1;      // in the renderer's list of changed renderers
  int transparentSlot_ = -1;  // in its list of transparent ones
  int untoldSlot_ = -1;       // in its list of morphing ones
  InstanceBuckets::Place place_;
  int mergedGroup_ = -1, mergedSlot_ = -1;  // in the mesh merger, while merged
  static constexpr uint64_t kUncounted = ~0ull;
  uint64_t batchKey_ = kUncounted;  // counted among the opaque sharers of this key
  std::string resolvedTextureName_;
  TextureHandle resolvedTexture_ = 0;
};

}  // namespace eng
