/*
 * Turns the registered mesh renderers, blob shadows, sprites, labels and particle systems into one
 * draw list of instanced batches. BuildDrawList sets up the view first, because culling,
 * camera-facing quads and depth sorting read it, then adds opaque meshes, shadows and transparent
 * items in that order. Opaque meshes are retained between builds: Changed queues a renderer, and
 * RefreshChanged files it in the merger, the instance buckets or the transparent list. Transparent
 * items are made anew in each build: their instances gather in scratch_, a sorted record points at
 * each run, and the runs are copied into the list.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <utility>

#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/LineBreak.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"

namespace eng {

Renderer::Renderer(Engine& engine) : engine_(engine), textures_(&engine.log()), meshes_(&engine.log()) {
  MeshSpec quad;
  quad.shape = "quad";
  quad_ = meshes_.Find(quad);
  // A flat square of one grid cell, not a round mesh; AddShadows gives it the "softCircle" texture
  // and scales it by the shadow's diameter.
  MeshSpec disc;
  disc.shape = "plane";
  disc.segments = 1;
  shadowDisc_ = meshes_.Find(disc);
}

Renderer::~Renderer() {
  // Components still registered (a scene destroyed without unloading) must not point
  // back at a renderer that is gone.
  for (size_t i = 0; i < meshRenderers_.size(); ++i) {
    MeshRenderer* r = meshRenderers_[i];
    r->transform().RemoveWatcher(r);
    r->material_.SetListener(nullptr, nullptr);
    r->renderer_ = nullptr;
    r->changedSlot_ = r->transparentSlot_ = r->untoldSlot_ = -1;
    r->batchKey_ = MeshRenderer::kUncounted;
  }
  opaque_.Clear();
  merger_.Clear(nullptr);
  meshRenderers_.Clear();
  sprites_.Clear();
  labels_.Clear();
  particles_.Clear();
  shadows_.Clear();
  cameras_.Clear();
  lights_.Clear();
}

void Renderer::Render() { BuildDrawList(); }

// A camera flagged isMain wins over a tagged one, and a tagged one over the first in the list.
// Null only when there are no cameras.
Camera* Renderer::mainCamera() const {
  for (size_t i = 0; i < cameras_.size(); ++i)
    if (cameras_[i]->isMain) return cameras_[i];
  for (size_t i = 0; i < cameras_.size(); ++i)
    if (cameras_[i]->CompareTag("MainCamera")) return cameras_[i];
  return cameras_.size() ? cameras_[0] : nullptr;
}

Light* Renderer::mainLight() const { return lights_.size() ? lights_[0] : nullptr; }

RenderStats Renderer::stats() const {
  RenderStats s;
  for (const DrawBatch& b : list_.batches) {
    const uint32_t drawn = b.drawnInstances ? b.drawnInstances : b.instanceCount;  // merged: their members
    s.instances += static_cast<int>(drawn);
    // A merged mesh already holds its members' triangles, so it counts once: ten merged boxes of
    // 12 triangles add 120, not 1200. An instanced batch multiplies by what it drew.
    s.triangles += static_cast<int64_t>(meshes_.Get(b.mesh).triangleCount()) * (b.merged ? 1 : drawn);
  }
  s.sceneDrawCalls = static_cast<int>(list_.batches.size());
  // The overlay is batched afresh on each call, so these two figures follow its present quads,
  // while the scene figures follow the last build.
  s.overlayDrawCalls = static_cast<int>(BatchOverlay(overlay_.quads()).size());
  s.overlayQuads = static_cast<int>(overlay_.size());
  s.culled = culled_;
  s.uploadedSlots = uploadedSlots_;
  s.drawCalls = s.sceneDrawCalls + s.overlayDrawCalls;
  return s;
}

void Renderer::BuildDrawList() {
  list_.Clear();
  culled_ = 0;
  SetUpView(mainCamera());
  if (Light* light = mainLight()) list_.lighting = light->lighting();
  AddOpaque();
  AddShadows();
  AddTransparent();
}

// Without a camera, labels and particles still get a rotation to face and the sort an axis to
// measure along.
void Renderer::SetUpView(Camera* camera) {
  if (!camera) {
    cameraRotation_ = Mat4(1);
    cameraForward_ = vec3::Forward;
    list_.cameraPosition = Vec3(0);
    return;
  }
  list_.hasCamera = true;
  list_.view = camera->viewMatrix();
  list_.projection = camera->projectionMatrix();
  list_.cameraPosition = camera->transform().position();
  list_.clearColor = camera->backgroundColor;
  frustum_ = Frustum::FromViewProjection(list_.projection * list_.view);
  cameraRotation_ = glm::mat4_cast(camera->transform().rotation());
  cameraForward_ = camera->transform().forward();
}

// Each refusal adds to culled_, so ask once per item and build. Without culling or a camera
// everything passes.
bool Renderer::Visible(MeshId mesh, const Mat4& model) {
  if (!culling || !list_.hasCamera || frustum_.MeshVisible(meshes_.Get(mesh), model)) return true;
  ++culled_;
  return false;
}

// ---- opaque: retained slots, refreshed when told ------------------------------------

void Renderer::Changed(MeshRenderer& r, bool onlyMoved) {
  // Stays set until RefreshChanged, which skips its counting pass when the queue holds nothing but
  // moves.
  changedMoreThanMoves_ = changedMoreThanMoves_ || !onlyMoved;
  if (r.changedSlot_ >= 0) {
    // One change that is more than a move settles it until the next build: a move and then a
    // recolour gives true && false, and a later move can't turn it back.
    r.onlyMoved_ = r.onlyMoved_ && onlyMoved;
    return;
  }
  r.onlyMoved_ = onlyMoved;
  r.changedSlot_ = static_cast<int>(changed_.size());
  changed_.push_back(&r);
}

// Takes r out of everything here that holds its pointer or counts it; a list that kept it would
// have the next build follow a dead pointer.
void Renderer::Forget(MeshRenderer& r) {
  opaque_.Remove(r.place_);
  merger_.Remove(r);
  Count(r, MeshRenderer::kUncounted);
  // Removes in constant time by putting the last entry in the gap: dropping index 1 of 4 moves
  // entry 3 to index 1 and tells it so. The lists' order therefore means nothing.
  auto drop = [](std::vector<MeshRenderer*>& list, int MeshRenderer::*slot, MeshRenderer& item) {
    const int i = item.*slot;
    if (i < 0) return;
    list[static_cast<size_t>(i)] = list.back();
    list[static_cast<size_t>(i)]->*slot = i;
    list.pop_back();
    // Must come last: when the item is itself the list's back, the lines above have just given it
    // its old index again.
    item.*slot = -1;
  };
  drop(changed_, &MeshRenderer::changedSlot_, r);
  drop(transparentMeshes_, &MeshRenderer::transparentSlot_, r);
  drop(untold_, &MeshRenderer::untoldSlot_, r);
}

// Emission's w is left at 0 here; for transparent items AddTransparent writes the batch slot into
// it.
static InstanceData MeshInstance(const MeshRenderer& r) {
  const Material& m = r.material();
  const Color e = m.emission;
  return {r.transform().localToWorld(), m.color.ToVec4(), Vec4(e.r, e.g, e.b, 0),
          Vec4(m.textureScale, m.textureOffset)};
}

// Packs what must match for renderers to share a batch: mesh in the high 32 bits, texture from bit
// 3, shading in bits 1 and 2, sidedness in bit 0. Texture 2, shading value 1 and double-sided give
// a low word of 16 + 2 + 1 = 19. A shading value above 3 would run into the texture bits.
static uint64_t KeyOf(const DrawBatch& b) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(b.mesh)) << 32) | (static_cast<uint64_t>(b.texture()) << 3) |
         (static_cast<uint64_t>(b.shading()) << 1) | (b.doubleSided ? 1u : 0u);
}

DrawBatch Renderer::Prototype(MeshRenderer& r) {
  // Read through const: the other material() counts as taking it for writing and would report a
  // change.
  const Material& material = std::as_const(r).material();
  DrawBatch proto;
  proto.mesh = r.ResolveMesh(meshes_);
  proto.slots[0] = {r.ResolveTexture(textures_),
                    material.shading == Shading::Unlit ? DrawShading::Unlit : DrawShading::Lit};
  proto.doubleSided = r.doubleSided;
  return proto;
}

// Keeps the count of opaque renderers per batch key, which decides what merges.
void Renderer::Count(MeshRenderer& r, uint64_t key) {
  // Refreshing a renderer whose key is the same leaves the totals alone, so each renderer counts
  // once however often it is refreshed.
  if (r.batchKey_ == key) return;
  if (r.batchKey_ != MeshRenderer::kUncounted) {
    auto it = sharers_.find(r.batchKey_);
    // Keys nobody uses are erased, so the map doesn't grow with every shape or texture ever shown.
    if (--it->second == 0) sharers_.erase(it);
  }
  r.batchKey_ = key;
  if (key != MeshRenderer::kUncounted) ++sharers_[key];
}

// Needs Count to have run for r, since it looks up r's stored key; an uncounted renderer isn't
// found and doesn't merge. The answer holds for r alone: others of the same key stay where they
// are until they are refreshed themselves.
bool Renderer::Mergeable(const MeshRenderer& r) const {
  const auto it = sharers_.find(r.batchKey_);
  if (!mergeProps || it == sharers_.end() || it->second > kMostSharersToMerge) return false;
  const Material& m = r.material();
  // The merger's Shape carries no texture, and its vertices are baked, so textured, UV-shifted and
  // morphing meshes stay instanced.
  return !r.MeshChangesUntold() && m.texture.empty() && !m.textureHandle() && m.textureScale == Vec2(1) &&
         m.textureOffset == Vec2(0);
}

// Files r by its present material and mesh. On return it is in just one of the buckets, the merger
// and the transparent list, so each branch first takes it out of the others; otherwise it would be
// drawn twice.
void Renderer::Refresh(MeshRenderer& r) {
  if (r.MeshChangesUntold() && r.untoldSlot_ < 0) {
    r.untoldSlot_ = static_cast<int>(untold_.size());
    untold_.push_back(&r);
  }
  const Material& material = std::as_const(r).material();
  if (material.isTransparent()) {
    opaque_.Remove(r.place_);
    merger_.Remove(r);
    // A transparent renderer no longer counts as a sharer, so it can't keep opaque ones of its
    // shape from merging.
    Count(r, MeshRenderer::kUncounted);
    if (r.transparentSlot_ < 0) {
      r.transparentSlot_ = static_cast<int>(transparentMeshes_.size());
      transparentMeshes_.push_back(&r);
    }
    return;
  }
  if (r.transparentSlot_ >= 0) {
    const int i = r.transparentSlot_;
    transparentMeshes_[static_cast<size_t>(i)] = transparentMeshes_.back();
    transparentMeshes_[static_cast<size_t>(i)]->transparentSlot_ = i;
    transparentMeshes_.pop_back();
    r.transparentSlot_ = -1;
  }
  const DrawBatch proto = Prototype(r);
  // Before Mergeable, which reads the key and the count set here.
  Count(r, KeyOf(proto));
  const InstanceData instance = MeshInstance(r);
  const MeshData& mesh = meshes_.Get(proto.mesh);
  // The sphere around the bounding box: its centre, and half its diagonal as radius. Bounds from
  // -1 to 1 on each axis give centre 0 and radius about 1.73.
  const Vec4 meshSphere((mesh.boundsMin + mesh.boundsMax) * 0.5f, glm::length(mesh.boundsMax - mesh.boundsMin) * 0.5f);
  if (Mergeable(r)) {
    const MeshMerger::Shape shape{proto.mesh, static_cast<uint32_t>(mesh.vertices.size()), meshSphere, proto.shading(),
                                  proto.doubleSided};
    // The renderer leaves its bucket only once the merger has taken it; with a full table it falls
    // through and is drawn instanced.
    if (merger_.Put(r, shape, instance)) {
      opaque_.Remove(r.place_);
      return;
    }
  }
  merger_.Remove(r);
  opaque_.Put(r.place_, KeyOf(proto), proto, instance, meshSphere);
}

void Renderer::RefreshChanged() {
  // What a level starts with is counted before any of it is placed, so the sharers of a
  // shape are all known when it is decided whether they merge. Moves alone count nothing.
  if (changedMoreThanMoves_)
    for (MeshRenderer* r : changed_)
      if (!r->onlyMoved_ && !std::as_const(*r).material().isTransparent()) Count(*r, KeyOf(Prototype(*r)));
  changedMoreThanMoves_ = false;
  // The renderers lie all over memory: ask for one a few ahead, and its transform.
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < changed_.size(); ++i) {
    if (i + kAhead < changed_.size()) {
      __builtin_prefetch(changed_[i + kAhead], 1);
      __builtin_prefetch(&changed_[i + kAhead]->transform());
    }
    MeshRenderer* r = changed_[i];
    // Reset before the work: while the slot is set, Changed only updates the flag and wouldn't
    // queue the renderer again.
    r->changedSlot_ = -1;
    // A mere move skips the material, key and sharer count and rewrites the placement alone. A
    // transparent renderer has no bucket place, so it ends in Refresh, which finds it listed
    // already.
    if (!r->onlyMoved_) {
      Refresh(*r);
    } else if (r->mergedGroup_ >= 0) {
      merger_.Move(*r, r->transform().localToWorld());
    } else if (!opaque_.Move(r->place_, r->transform().localToWorld())) {
      Refresh(*r);  // crossed into another chunk, or not placed yet
    }
  }
  changed_.clear();
  // Morphing meshes may change without a word; there are few of them.
  for (MeshRenderer* r : untold_) Refresh(*r);
}

void Renderer::AddOpaque() {
  // Order matters: both stores forget the last build's dirty slots before RefreshChanged marks new
  // ones, and vertices are baked and buckets packed only after the members are settled.
  opaque_.BeginFrame();
  merger_.BeginFrame();
  RefreshChanged();
  merger_.Rebake(meshes_);
  opaque_.Pack();
  uploadedSlots_ = static_cast<int>(merger_.table().dirty.size());
  for (size_t b = 0; b < opaque_.bucketCount(); ++b) {
    const InstanceBuffer& buffer = opaque_.buffer(b);
    // A rewritten buffer uploads whole, others just their dirty slots: 3 changed out of 64 count
    // as 3, or as 64 after a rewrite.
    uploadedSlots_ += static_cast<int>(buffer.rewritten ? buffer.slots.size() : buffer.dirty.size());
  }
  const Frustum* view = culling && list_.hasCamera ? &frustum_ : nullptr;
  opaque_.AddBatches(list_, view, culled_);
  merger_.AddBatches(list_, view, culled_);
}

void Renderer::AddShadows() {
  if (!shadows_.size()) return;
  DrawBatch batch;
  batch.mesh = shadowDisc_;
  batch.slots[0] = {textures_.Named("softCircle"), DrawShading::Unlit};
  batch.pass = DrawPass::Shadow;
  batch.firstInstance = static_cast<uint32_t>(list_.instances.size());
  for (size_t i = 0; i < shadows_.size(); ++i) {
    const BlobShadow& s = *shadows_[i];
    Vec3 p = s.transform().position();
    // With useGroundHeight the shadow stays down while its object rises: ground 0, lift 0.02 and
    // an object at y 3 give 0.02, against 3.02 without it.
    p.y = (s.useGroundHeight ? s.groundHeight : p.y) + s.lift;
    const float d = 2 * s.radius;
    InstanceData inst;
    inst.model = glm::scale(glm::translate(Mat4(1), p), Vec3(d, 1, d));
    if (!Visible(shadowDisc_, inst.model)) continue;
    inst.color = Vec4(0, 0, 0, s.opacity);
    list_.instances.push_back(inst);
  }
  // Counted from the list's growth, since culled shadows added nothing; if all were culled, no
  // batch is added.
  batch.instanceCount = static_cast<uint32_t>(list_.instances.size()) - batch.firstInstance;
  if (batch.instanceCount) list_.batches.push_back(batch);
}

// ---- transparent: sorted items, neighbours merged ------------------------------------

void Renderer::PushTransparent(int order, Vec3 position, MeshId mesh, TextureHandle texture, DrawShading shading,
                               uint32_t first) {
  const uint32_t count = static_cast<uint32_t>(scratch_.size()) - first;
  // Happens for a label whose characters yield no quads, such as one of spaces.
  if (!count) return;
  // Distance along the view axis, not in a straight line: from the origin looking along +z, a
  // point at (3, 0, 4) has depth 4, not 5.
  const float depth = glm::dot(position - list_.cameraPosition, cameraForward_);
  transparent_.push_back({order, depth, mesh, texture, shading, first, count});
}

void Renderer::AddTransparent() {
  scratch_.clear();
  transparent_.clear();
  AddTransparentMeshes();
  AddSprites();
  AddLabels();
  AddParticles();
  // Lower orders come first, and within an order the farthest, so nearer items blend over it. Ties
  // keep the order of the calls above, as the sort is stable.
  std::stable_sort(transparent_.begin(), transparent_.end(), [](const Transparent& a, const Transparent& b) {
    return a.order != b.order ? a.order < b.order : a.depth > b.depth;
  });
  for (const Transparent& t : transparent_) {
    DrawBatch* last = list_.batches.empty() ? nullptr : &list_.batches.back();
    int slot = -1;
    // Only the newest batch may take the item; joining an earlier one would draw it before things
    // sorted ahead of it.
    if (last && last->pass == DrawPass::Transparent && last->mesh == t.mesh)
      slot = last->SlotFor({t.texture, t.shading});
    if (slot < 0) {
      DrawBatch b;
      b.mesh = t.mesh;
      b.slots[0] = {t.texture, t.shading};
      b.pass = DrawPass::Transparent;
      // Flipped sprites have a negative scale, which reverses their winding; culling back faces
      // would drop them.
      b.doubleSided = true;
      b.firstInstance = static_cast<uint32_t>(list_.instances.size());
      list_.batches.push_back(b);
      // Taken again because push_back may have moved the batches.
      last = &list_.batches.back();
      slot = 0;
    }
    for (uint32_t i = t.first; i < t.first + t.count; ++i) {
      list_.instances.push_back(scratch_[i]);
      // Tells which of the batch's texture and shading pairs this instance uses. The other
      // emission components stay, as labels keep their weight in x.
      list_.instances.back().emission.w = static_cast<float>(slot);
    }
    last->instanceCount += t.count;
  }
}

void Renderer::AddTransparentMeshes() {
  for (MeshRenderer* r : transparentMeshes_) {
    uint32_t first = static_cast<uint32_t>(scratch_.size());
    InstanceData instance = MeshInstance(*r);
    if (!Visible(r->ResolveMesh(meshes_), instance.model)) continue;
    scratch_.push_back(instance);
    DrawShading shading =
        std::as_const(*r).material().shading == Shading::Unlit ? DrawShading::Unlit : DrawShading::Lit;
    PushTransparent(0, r->transform().position(), r->ResolveMesh(meshes_), r->ResolveTexture(textures_), shading,
                    first);
  }
}

void Renderer::AddSprites() {
  for (size_t i = 0; i < sprites_.size(); ++i) {
    SpriteRenderer& s = *sprites_[i];
    if (s.color.a <= 0) continue;
    uint32_t first = static_cast<uint32_t>(scratch_.size());
    InstanceData inst;
    Vec3 size(s.size.x * (s.flipX ? -1.0f : 1.0f), s.size.y * (s.flipY ? -1.0f : 1.0f), 1);
    inst.model = glm::scale(s.transform().localToWorld(), size);
    if (!Visible(quad_, inst.model)) continue;
    inst.color = s.color.ToVec4();
    scratch_.push_back(inst);
    PushTransparent(s.sortingOrder, s.transform().position(), quad_, s.ResolveTexture(textures_), DrawShading::Unlit,
                    first);
  }
}

void Renderer::AddLabels() {
  if (!font_) return;
  for (size_t i = 0; i < labels_.size(); ++i) {
    TextLabel& label = *labels_[i];
    if (label.text.empty() || label.color.a <= 0) continue;
    uint32_t first = static_cast<uint32_t>(scratch_.size());
    AddGlyphs(label, *font_);
    // A label is one sorted item: its glyphs share the depth of its transform and stay together.
    PushTransparent(0, label.transform().position(), quad_, font_->texture,
                    font_->distanceField ? DrawShading::Text : DrawShading::Unlit, first);
  }
}

void Renderer::AddGlyphs(TextLabel& label, const Font& font) { LayOutGlyphs(label, font, scratch_); }

// Uses the camera of the last build, so labels that face the camera are placed as they were drawn
// then.
std::vector<Mat4> Renderer::GlyphQuads(const TextLabel& label) const {
  std::vector<InstanceData> glyphs;
  if (font_ && !label.text.empty()) LayOutGlyphs(label, *font_, glyphs);
  std::vector<Mat4> quads;
  for (const InstanceData& g : glyphs) quads.push_back(g.model);
  return quads;
}

namespace {

// Width in font units, before scaling. Its fallback for missing characters must match
// LayOutGlyphs, or aligned lines would start in the wrong place.
float RunWidth(const Font& font, std::u32string_view run) {
  float w = 0;
  for (char32_t c : run) {
    const Glyph* g = font.Find(c);
    if (!g) g = font.Find(U'?');  // drawn as '?'
    if (g) w += g->advance;
  }
  return w;
}

struct LabelLines {
  std::vector<std::pair<size_t, size_t>> lines;  // [begin, end) in the text
  float fit = 1;                                 // how much it shrank to fit its box
};

// The label's lines: at each "\n", and with a wrapWidth wherever a line would pass it.
// A word wider than the box, or more lines than fitHeight holds, shrink the text
// (wrapping again at the smaller size) until it fits, down to half its size.
LabelLines LinesOf(const TextLabel& label, const Font& font, const std::u32string& text, float scale) {
  const std::u32string_view all = text;
  const auto width = [&](std::u32string_view run) { return RunWidth(font, run); };
  LabelLines out;
  // Each pass wraps at the present size, measures, and shrinks if needed. It has to repeat because
  // a smaller size changes where lines break.
  for (int attempt = 0; attempt < 12; ++attempt) {
    out.lines.clear();
    float widest = 0;
    // Runs one past the end so that the last paragraph, which no "\n" closes, is taken too: "a\nb"
    // gives [0, 1) and [2, 3).
    for (size_t start = 0, i = 0; i <= text.size(); ++i) {
      if (i < text.size() && text[i] != U'\n') continue;
      const std::u32string_view paragraph = all.substr(start, i - start);
      // Widths are measured in font units, so the box is converted to them: wrapWidth 2 at scale
      // 0.5 allows 4. The ranges returned count from the paragraph, hence the added start.
      if (label.wrapWidth > 0)
        for (auto [from, to] : WrapParagraph(paragraph, label.wrapWidth / (scale * out.fit), width))
          out.lines.push_back({start + from, start + to});
      else
        out.lines.push_back({start, i});
      start = i + 1;
    }
    if (label.wrapWidth <= 0 && label.fitHeight <= 0) break;
    for (auto [from, to] : out.lines) widest = std::max(widest, width(all.substr(from, to - from)));
    const float k = scale * out.fit;
    const bool fitsAcross = label.wrapWidth <= 0 || widest * k <= label.wrapWidth;
    const bool fitsDown =
        label.fitHeight <= 0 || static_cast<float>(out.lines.size()) * font.lineHeight * k <= label.fitHeight;
    if ((fitsAcross && fitsDown) || out.fit <= 0.5f) break;
    // Too wide shrinks by the ratio, so a line of 2.5 in a box of 2 gives 0.8, capped at 0.97 so
    // that a slight excess still makes progress. Too tall alone goes in steps of 0.94, since
    // rewrapping may save lines.
    out.fit = std::max(0.5f, out.fit * (fitsAcross ? 0.94f : std::min(0.97f, label.wrapWidth / (widest * k))));
  }
  return out;
}

}  // namespace

float Renderer::FitScale(const TextLabel& label) const {
  if (!font_ || label.text.empty() || (label.wrapWidth <= 0 && label.fitHeight <= 0)) return 1;
  // The same scale LayOutGlyphs starts from; if they differ, the fit reported isn't the one drawn.
  const float scale = label.size * labelScale_ / std::max(font_->lineHeight, 1e-3f);
  return LinesOf(label, *font_, DecodeUtf8(label.text), scale).fit;
}

void Renderer::LayOutGlyphs(const TextLabel& label, const Font& font, std::vector<InstanceData>& out) const {
  const std::u32string text = DecodeUtf8(label.text);
  float scale = label.size * labelScale_ / std::max(font.lineHeight, 1e-3f);
  const LabelLines laid = LinesOf(label, font, text, scale);
  scale *= laid.fit;
  Mat4 frame;
  if (label.faceCamera) {
    const Transform& t = label.transform();
    // Keeps the object's position and scale but takes the camera's rotation in place of its own.
    frame = glm::scale(glm::translate(Mat4(1), t.position()) * cameraRotation_, t.lossyScale());
  } else {
    frame = label.transform().localToWorld();
    // Seen from behind, a sign reads backwards: lay it out the other way round, so it
    // reads from whichever side the camera is on.
    if (glm::dot(Vec3(frame[2]), label.transform().position() - list_.cameraPosition) < 0)
      frame = glm::rotate(frame, glm::pi<float>(), Vec3(0, 1, 0));
  }
  frame = glm::scale(frame, Vec3(scale, scale, 1));

  // Each line laid out from its aligned start; the block is centred vertically.
  const std::u32string_view all = text;
  const float block = font.lineHeight * static_cast<float>(laid.lines.size());
  // Places the first baseline so that the block straddles the origin: two lines of height 10 with
  // ascent 8 give 20 / 2 - 8 = 2, and the next line sits at -8.
  float baseline = block * 0.5f - font.ascent;
  const Vec4 color = label.color.ToVec4();
  const Vec4 weight(label.bold ? 0.08f : 0.0f, 0, 0, 0);
  for (auto [from, to] : laid.lines) {
    const float lineWidth = RunWidth(font, all.substr(from, to - from));
    float pen = label.alignment == TextAlignment::Left    ? 0
                : label.alignment == TextAlignment::Right ? -lineWidth
                                                          : -lineWidth / 2;
    for (size_t i = from; i < to; ++i) {
      const Glyph* g = font.Find(text[i]);
      if (!g) g = font.Find(U'?');
      if (!g) continue;
      // A glyph without area, such as a space, adds no quad but still moves the pen.
      if (g->size.x > 0 && g->size.y > 0) {
        // The glyph's offset leads from the pen to its top-left corner, so half the size is added
        // across and taken off downwards.
        Vec3 centre(pen + g->offset.x + g->size.x / 2, baseline + g->offset.y - g->size.y / 2, 0);
        InstanceData inst;
        inst.model = glm::scale(glm::translate(frame, centre), Vec3(g->size, 1));
        inst.color = color;
        inst.emission = weight;
        // Scale in xy and offset in zw, as MeshInstance packs them: an atlas span from 0.25 to
        // 0.75 becomes scale 0.5, offset 0.25.
        inst.uvTransform = Vec4(g->uvMax - g->uvMin, g->uvMin);
        out.push_back(inst);
      }
      pen += g->advance;
    }
    baseline -= font.lineHeight;
  }
}

void Renderer::AddParticles() {
  for (size_t i = 0; i < particles_.size(); ++i) {
    ParticleSystem& ps = *particles_[i];
    if (ps.particles().empty()) continue;
    uint32_t first = static_cast<uint32_t>(scratch_.size());
    const Mat4& local = ps.transform().localToWorld();
    for (const Particle& p : ps.particles()) {
      // Local particles are stored relative to the object and follow it; world ones are used as
      // they are.
      Vec3 at = ps.worldSpace ? p.position : Vec3(local * Vec4(p.position, 1));
      const float size = ps.SizeOf(p);
      InstanceData inst;
      inst.model = glm::scale(glm::translate(Mat4(1), at) * cameraRotation_, Vec3(size, size, 1));
      inst.color = ps.ColorOf(p).ToVec4();
      scratch_.push_back(inst);
    }
    // The whole effect sorts as one item at its object's depth, and its particles are drawn in the
    // order they are stored.
    PushTransparent(0, ps.transform().position(), quad_, textures_.Named(ps.sprite), DrawShading::Unlit, first);
  }
}

}  // namespace eng
