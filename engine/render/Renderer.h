// The renderer service: keeps the live drawable components, and each frame (the
// engine's Render step) turns them into a DrawList without touching GL. The platform
// hands that list, with the overlay and the textures, to the GL backend; headless runs
// stop at the list and read its statistics.
//
//   auto* r = engine.Get<Renderer>();
//   r->stats().drawCalls;        // of the last frame
//   r->overlay();                // the interface's 2D quads
//   r->textures().Create(...);   // pixel buffers for atlases and icons
//
// Drawable components (MeshRenderer, SpriteRenderer, TextLabel, ParticleSystem,
// BlobShadow) and Camera and Light add themselves when they become enabled in a live
// scene and leave when disabled, so the frame walks only what is shown.
//
// Batching: opaque mesh renderers sharing a mesh, texture and shading are one instanced
// draw call whatever their colours; plain ones of shapes few others share are merged
// (MeshMerger) into a call per shading; blob shadows are one call; transparent things
// are sorted back to front and neighbours with the same mesh share a call, of up to
// four textures.
//
// Opaque mesh renderers are retained (InstanceBuckets, MeshMerger): each keeps a slot
// that is rewritten only when it moves, changes material or mesh, or leaves, so a frame
// costs nothing for the ones that stay put. Instanced ones are culled by world chunk;
// sprites, blob shadows and transparent meshes one by one. stats().culled counts what
// was left out.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/render/Frustum.h"
#include "engine/render/InstanceBuckets.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshMerger.h"
#include "engine/render/Overlay.h"
#include "engine/render/Texture.h"

namespace eng {

class MeshRenderer;
class SpriteRenderer;
class TextLabel;
class ParticleSystem;
class BlobShadow;
class Camera;
class Light;

struct RenderStats {
  int drawCalls = 0;      // 3D batches + overlay batches
  int instances = 0;      // 3D instances drawn
  int64_t triangles = 0;  // 3D triangles (instances x mesh triangles)
  int sceneDrawCalls = 0;
  int overlayDrawCalls = 0;
  int overlayQuads = 0;
  int culled = 0;         // mesh renderers, sprites and shadows outside the view
  int uploadedSlots = 0;  // retained instance slots the last build rewrote
};

// Live components of one kind, in no particular order; removal is O(1).
template <class T>
class LiveList {
 public:
  void Add(T* item, int& slot) {
    if (slot >= 0) return;
    slot = static_cast<int>(items_.size());
    items_.push_back({item, &slot});
  }
  void Remove(int& slot) {
    if (slot < 0) return;
    size_t i = static_cast<size_t>(slot);
    items_[i] = items_.back();
    *items_[i].slot = static_cast<int>(i);
    items_.pop_back();
    slot = -1;
  }
  size_t size() const { return items_.size(); }
  T* operator[](size_t i) const { return items_[i].item; }
  void Clear() {
    for (auto& e : items_) *e.slot = -1;
    items_.clear();
  }

 private:
  struct Entry {
    T* item;
    int* slot;
  };
  std::vector<Entry> items_;
};

class Renderer : public EngineSystem {
 public:
  explicit Renderer(Engine& engine);
  ~Renderer() override;

  void Render() override;
  // Builds the draw list from the live components now (Render calls it).
  void BuildDrawList();

  // Leave out what lies outside the main camera's view (on by default).
  bool culling = true;
  // Merge plain renderers of shapes few share into a few meshes (on by default; off,
  // everything instanced).
  bool mergeProps = true;

  const DrawList& drawList() const { return list_; }
  RenderStats stats() const;
  Overlay& overlay() { return overlay_; }
  const Overlay& overlay() const { return overlay_; }
  TextureStore& textures() { return textures_; }
  MeshLibrary& meshes() { return meshes_; }
  const MeshLibrary& meshes() const { return meshes_; }
  const TextureStore& textures() const { return textures_; }
  Engine& engine() const { return engine_; }

  // The font world labels draw with; labels draw nothing without one.
  void SetFont(std::shared_ptr<const Font> font) { font_ = std::move(font); }
  const Font* font() const { return font_.get(); }
  // World labels are drawn this much taller (the player's larger text; 1 as made).
  void SetLabelScale(float scale) { labelScale_ = scale; }
  float labelScale() const { return labelScale_; }
  // The unit quads (world matrices) a label's glyphs are drawn with, laid out as the
  // last draw list laid them: for checks of what the player sees.
  std::vector<Mat4> GlyphQuads(const TextLabel& label) const;
  // How much a label shrank to fit its box (1 when it did not): its text stands
  // size * FitScale tall a line.
  float FitScale(const TextLabel& label) const;

  // The camera flagged isMain, else one tagged "MainCamera", else the first live one.
  Camera* mainCamera() const;
  Light* mainLight() const;
  uint64_t NextSeed() { return ++seedCounter_ * 0x9E3779B97F4A7C15ull; }

  // Registration, called by the components themselves (JoinRenderer / LeaveRenderer).
  LiveList<MeshRenderer>& live(MeshRenderer*) { return meshRenderers_; }
  LiveList<SpriteRenderer>& live(SpriteRenderer*) { return sprites_; }
  LiveList<TextLabel>& live(TextLabel*) { return labels_; }
  LiveList<ParticleSystem>& live(ParticleSystem*) { return particles_; }
  LiveList<BlobShadow>& live(BlobShadow*) { return shadows_; }
  LiveList<Camera>& live(Camera*) { return cameras_; }
  LiveList<Light>& live(Light*) { return lights_; }
  // A mesh renderer's drawn copy is stale (it moved, or its mesh or material changed).
  void Changed(MeshRenderer& r, bool onlyMoved = false);
  // It left: its slot goes now.
  void Forget(MeshRenderer& r);

 private:
  struct Transparent {
    int order;  // sorting order first (higher later), then far to near
    float depth;
    MeshId mesh;
    TextureHandle texture;
    DrawShading shading;
    uint32_t first, count;  // into scratch_
  };
  void SetUpView(Camera* camera);
  void AddOpaque();
  void AddShadows();
  void AddTransparent();
  void AddTransparentMeshes();
  void AddSprites();
  void AddLabels();
  void AddParticles();
  void PushTransparent(int order, Vec3 position, MeshId mesh, TextureHandle texture, DrawShading shading,
                       uint32_t first);
  void AddGlyphs(TextLabel& label, const Font& font);
  void LayOutGlyphs(const TextLabel& label, const Font& font, std::vector<InstanceData>& out) const;
  void RefreshChanged();
  void Refresh(MeshRenderer& r);
  DrawBatch Prototype(MeshRenderer& r);
  void Count(MeshRenderer& r, uint64_t key);
  bool Mergeable(const MeshRenderer& r) const;
  bool Visible(MeshId mesh, const Mat4& model);

  Engine& engine_;
  DrawList list_;
  Overlay overlay_;
  TextureStore textures_;
  MeshLibrary meshes_;
  std::shared_ptr<const Font> font_;
  float labelScale_ = 1;
  uint64_t seedCounter_ = 0;
  MeshId quad_ = kNoMesh;
  MeshId shadowDisc_ = kNoMesh;
  Mat4 cameraRotation_{1};
  Vec3 cameraForward_{0, 0, 1};
  Frustum frustum_{};
  int culled_ = 0;

  InstanceBuckets opaque_;
  std::vector<MeshRenderer*> changed_;  // since the last build
  bool changedMoreThanMoves_ = false;   // some of them changed more than placement
  std::vector<MeshRenderer*> transparentMeshes_;
  std::vector<MeshRenderer*> untold_;  // morphing meshes, refreshed every build
  // A mesh shared by more opaque renderers than this is instanced, not merged.
  static constexpr uint32_t kMostSharersToMerge = 8;
  std::unordered_map<uint64_t, uint32_t> sharers_;  // opaque renderers per batch key
  MeshMerger merger_;
  int uploadedSlots_ = 0;
  std::vector<InstanceData> scratch_;  // transparent instances before sorting
  std::vector<Transparent> transparent_;

  LiveList<MeshRenderer> meshRenderers_;
  LiveList<SpriteRenderer> sprites_;
  LiveList<TextLabel> labels_;
  LiveList<ParticleSystem> particles_;
  LiveList<BlobShadow> shadows_;
  LiveList<Camera> cameras_;
  LiveList<Light> lights_;
};

// A component joins the renderer of its engine when enabled and leaves when disabled;
// without a renderer (a bare test engine) both do nothing.
template <class T>
Renderer* JoinRenderer(T& component, int& slot) {
  Renderer* r = component.engine().template Get<Renderer>();
  if (r) r->live(&component).Add(&component, slot);
  return r;
}
template <class T>
void LeaveRenderer(T& component, Renderer*& renderer, int& slot) {
  if (renderer) renderer->live(&component).Remove(slot);
  renderer = nullptr;
}

}  // namespace eng
