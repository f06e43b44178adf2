// A mesh renderer whose mesh morphs between blend shapes, each a target of the same
// shape with other parameters (the same vertex count), weighted 0..100:
//
//   {"type": "SkinnedMeshRenderer", "mesh": {"shape": "cylinder", "height": 0.05},
//    "blendShapes": [{"shape": "cylinder", "height": 1}]}
//   renderer->SetBlendShapeWeight(0, 60);   // 60 % of the way to the full cylinder
//
// position = base + sum of weight / 100 x (target - base), normals likewise. A target
// whose vertex count differs from the base's logs an error once and is ignored.
#pragma once
#include <vector>

#include "engine/render/MeshRenderer.h"

namespace eng {

class SkinnedMeshRenderer : public MeshRenderer {
 public:
  std::vector<MeshSpec> blendShapes;
  std::vector<float> weights;  // per blend shape, 0..100; missing ones are 0

  static void Fields(FieldList<SkinnedMeshRenderer>& f) {
    BaseFields(f);
    f("blendShapes", &SkinnedMeshRenderer::blendShapes)("weights", &SkinnedMeshRenderer::weights);
  }

  // Out-of-range indices log a warning once and change nothing.
  void SetBlendShapeWeight(int index, float weight);
  float GetBlendShapeWeight(int index) const;
  int blendShapeCount() const { return static_cast<int>(blendShapes.size()); }

  void OnDisable() override;
  MeshId ResolveMesh(MeshLibrary& meshes) override;
  bool MeshChangesUntold() const override { return true; }

 private:
  MeshId dynamic_ = kNoMesh;
  MeshLibrary* owner_ = nullptr;
  std::vector<float> builtWeights_;
  bool warnedIndex_ = false;
  bool warnedShape_ = false;
};

// The morph itself: base plus weighted target offsets; false if a target does not
// match the base's vertex count (that target is skipped).
bool MorphMesh(const MeshData& base, const std::vector<const MeshData*>& targets, const std::vector<float>& weights,
               MeshData& out);

}  // namespace eng
