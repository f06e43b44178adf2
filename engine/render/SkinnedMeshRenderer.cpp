/*
 * Blends a base mesh with weighted targets into a dynamic mesh owned by this renderer. Setting a
 * weight only stores it; the next ResolveMesh compares the weights with those last built and
 * morphs again if they differ. OnDisable gives the dynamic mesh back.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace eng {

bool MorphMesh(const MeshData& base, const std::vector<const MeshData*>& targets, const std::vector<float>& weights,
               MeshData& out) {
  // out must be neither base nor a target: the offsets below are read from the inputs while out
  // changes. Weights add up and are not clamped, so a coordinate of 1 with a target of 3 becomes 2
  // at weight 50 and 4 at weight 150.
  out.vertices = base.vertices;
  out.indices = base.indices;
  bool allMatched = true;
  for (size_t t = 0; t < targets.size(); ++t) {
    float w = t < weights.size() ? weights[t] / 100.0f : 0.0f;
    if (w == 0) continue;
    const MeshData& target = *targets[t];
    if (target.vertices.size() != base.vertices.size()) {
      allMatched = false;
      continue;
    }
    for (size_t i = 0; i < out.vertices.size(); ++i) {
      out.vertices[i].position += (target.vertices[i].position - base.vertices[i].position) * w;
      out.vertices[i].normal += (target.vertices[i].normal - base.vertices[i].normal) * w;
    }
  }
  // Summed normals lose unit length, and the copied bounds no longer fit the moved vertices.
  for (auto& v : out.vertices) v.normal = Normalized(v.normal);
  out.ComputeBounds();
  return allMatched;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  if (index < 0 || index >= blendShapeCount()) {
    if (!warnedIndex_) log().Warning(name() + ": no blend shape " + std::to_string(index));
    warnedIndex_ = true;
    return;
  }
  if (weights.size() < blendShapes.size()) weights.resize(blendShapes.size(), 0);
  weights[static_cast<size_t>(index)] = weight;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  return index >= 0 && static_cast<size_t>(index) < weights.size() ? weights[static_cast<size_t>(index)] : 0.0f;
}

void SkinnedMeshRenderer::OnDisable() {
  // owner_ is the library that made dynamic_, so the release goes to the right one. Once enabled
  // again, the renderer shares its base mesh until a weight is non-zero.
  if (owner_ && dynamic_ != kNoMesh) owner_->Release(dynamic_);
  dynamic_ = kNoMesh;
  owner_ = nullptr;
  builtWeights_.clear();
  MeshRenderer::OnDisable();
}

MeshId SkinnedMeshRenderer::ResolveMesh(MeshLibrary& meshes) {
  MeshId base = MeshRenderer::ResolveMesh(meshes);
  bool any = false;
  for (float w : weights) any = any || w != 0;
  if (!any && dynamic_ == kNoMesh) return base;  // unmorphed: shares the batch of its shape
  // Once made, the dynamic mesh stays in use even if the weights all return to 0; it is then
  // rebuilt in the base's shape.
  if (dynamic_ != kNoMesh && builtWeights_ == weights) return dynamic_;
  std::vector<MeshId> ids;  // all built before taking addresses: building may move them
  for (auto& spec : blendShapes) ids.push_back(meshes.Find(spec));
  std::vector<const MeshData*> targets;
  for (MeshId id : ids) targets.push_back(&meshes.Get(id));
  MeshData morphed;
  // MorphMesh stands first in the condition so that it runs every time, even after the error has
  // been logged.
  if (!MorphMesh(meshes.Get(base), targets, weights, morphed) && !warnedShape_) {
    log().Error(name() + ": a blend shape's vertex count differs from its mesh's; ignoring it");
    warnedShape_ = true;
  }
  if (dynamic_ == kNoMesh) {
    dynamic_ = meshes.CreateDynamic(std::move(morphed));
    owner_ = &meshes;
  } else {
    meshes.UpdateDynamic(dynamic_, std::move(morphed));
  }
  builtWeights_ = weights;
  return dynamic_;
}

}  // namespace eng
