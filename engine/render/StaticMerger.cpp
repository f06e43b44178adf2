/*
 * Bakes resting renderers into one world-space mesh per group, with their colours in a shared
 * palette texture. Add and Remove only edit member lists and mark groups dirty; Rebake must follow
 * them and come before AddBatches, which draws what was last baked. Each member renderer stores
 * its group and slot, so it can be removed without a search, and must be removed before it is
 * destroyed.
 */
#include "engine/render/StaticMerger.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshRenderer.h"

namespace eng {

namespace {

constexpr int kPaletteSide = 64;

// Red goes in the lowest byte: (1, 0.5, 0, 1) packs to 0xFF0080FF. Colours that round to the same
// bytes share a palette entry.
uint32_t Pack(Color c) {
  auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

// Aims at the texel's centre, so the lookup stays clear of neighbouring colours: entry 65 is
// column 1, row 1, and gives 1.5 / 64 on both axes.
Vec2 PaletteUv(uint32_t entry) {
  return {(static_cast<float>(entry % kPaletteSide) + 0.5f) / kPaletteSide,
          (static_cast<float>(entry / kPaletteSide) + 0.5f) / kPaletteSide};
}

}  // namespace

uint32_t StaticMerger::PaletteEntry(Color c) {
  const uint32_t packed = Pack(c);
  // The size before insertion is the next free index. Entries are never removed or renumbered,
  // because baked vertices hold their coordinates. Add has already checked that there is room.
  auto [it, added] = paletteOf_.try_emplace(packed, static_cast<uint32_t>(paletteOf_.size()));
  if (added) {
    if (palette_.empty()) palette_.assign(kPaletteSide * kPaletteSide * 4, 255);
    for (int i = 0; i < 4; ++i) palette_[it->second * 4 + i] = static_cast<uint8_t>(packed >> (8 * i));
    paletteDirty_ = true;
  }
  return it->second;
}

bool StaticMerger::Add(MeshRenderer& r, MeshId mesh, DrawShading shading, bool doubleSided, const Mat4& model,
                       Color color) {
  // Tested before anything changes, so a refusal leaves the renderer and groups as they were. A
  // full palette of 4096 colours still takes a colour it already has. The renderer must not be in
  // a group when it gets here, or its old member would be left behind.
  if (paletteOf_.size() >= kPaletteSide * kPaletteSide && !paletteOf_.contains(Pack(color))) return false;
  const Vec3 at(model[3]);
  // Adding 0.5 centres region 0 on the origin, from -128 up to but not including 128; x = 200
  // falls in region 1 and x = -200 in region -1. The mask keeps 24 bits, so negative regions fit
  // the key without spilling into other fields.
  const auto rx = static_cast<int64_t>(std::floor(at.x / kRegionSize + 0.5f)) & 0xffffff;
  const auto rz = static_cast<int64_t>(std::floor(at.z / kRegionSize + 0.5f)) & 0xffffff;
  // Sidedness takes bit 0 and shading the seven bits above it, so a shading value must stay below
  // 128.
  const uint64_t key = static_cast<uint64_t>(rx << 24 | rz) << 8 | static_cast<uint64_t>(shading) << 1 | doubleSided;
  auto [it, added] = groupOf_.try_emplace(key, static_cast<uint32_t>(groups_.size()));
  if (added) {
    auto g = std::make_unique<Group>();
    g->shading = shading;
    g->doubleSided = doubleSided;
    groups_.push_back(std::move(g));
  }
  Group& g = *groups_[it->second];
  r.mergedGroup_ = static_cast<int>(it->second);
  r.mergedSlot_ = static_cast<int>(g.members.size());
  g.members.push_back({&r, mesh, model, PaletteEntry(color)});
  g.dirty = true;
  return true;
}

void StaticMerger::Remove(MeshRenderer& r) {
  if (r.mergedGroup_ < 0) return;
  Group& g = *groups_[static_cast<size_t>(r.mergedGroup_)];
  const auto i = static_cast<size_t>(r.mergedSlot_);
  // The last member fills the gap and learns its new slot. If r is itself the last, this writes
  // r's own slot, which is why r is reset to -1 only at the end.
  g.members[i] = g.members.back();
  g.members[i].renderer->mergedSlot_ = static_cast<int>(i);
  g.members.pop_back();
  g.dirty = true;
  r.mergedGroup_ = r.mergedSlot_ = -1;
}

void StaticMerger::Bake(Group& g, MeshLibrary& meshes) {
  MeshData out;
  g.min = Vec3(1e30f);
  g.max = Vec3(-1e30f);
  for (const Member& m : g.members) {
    const MeshData& part = meshes.Get(m.mesh);
    // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
    // halves a normal's x.
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(m.model)));
    const Vec2 uv = PaletteUv(m.colour);
    const auto base = static_cast<uint32_t>(out.vertices.size());
    for (const Vertex& v : part.vertices) {
      const Vec3 p(m.model * Vec4(v.position, 1));
      // The palette coordinate replaces the mesh's own, so a merged mesh can't show a texture.
      out.vertices.push_back({p, normals * v.normal, uv});
      g.min = glm::min(g.min, p);
      g.max = glm::max(g.max, p);
    }
    // Indices count from the part's first vertex; after a part of 24 vertices, the next one's
    // index 0 becomes 24.
    for (uint32_t i : part.indices) out.indices.push_back(base + i);
  }
  if (g.baked == kNoMesh)
    g.baked = meshes.CreateDynamic(std::move(out));
  else
    meshes.UpdateDynamic(g.baked, std::move(out));
  g.dirty = false;
}

void StaticMerger::Rebake(MeshLibrary& meshes, TextureStore& textures) {
  for (auto& g : groups_)
    if (g->dirty) Bake(*g, meshes);
  if (!paletteDirty_) return;
  if (!paletteTexture_) {
    // Passes a copy, since palette_ must stay whole for colours added later.
    paletteTexture_ = textures.Create(kPaletteSide, kPaletteSide, TextureFormat::RGBA8, palette_);
    if (TextureData* t = textures.GetMutable(paletteTexture_)) {
      t->filter = false;  // one flat colour per entry
      t->repeat = false;
    }
  } else {
    textures.Update(paletteTexture_, palette_);
  }
  paletteDirty_ = false;
}

void StaticMerger::AddBatches(DrawList& list, const Frustum* frustum, int& culled) const {
  for (const auto& gp : groups_) {
    const Group& g = *gp;
    // An emptied group stays in the list, as removing it would shift the indices renderers hold.
    // It must be skipped before the view test because its baked bounds are inverted.
    if (g.members.empty() || g.baked == kNoMesh) continue;
    if (frustum && !frustum->BoxVisible(g.min, g.max)) {
      culled += static_cast<int>(g.members.size());
      continue;
    }
    DrawBatch batch;
    batch.mesh = g.baked;
    batch.texture = paletteTexture_;
    batch.shading = g.shading;
    batch.doubleSided = g.doubleSided;
    batch.pass = DrawPass::Opaque;
    batch.firstInstance = static_cast<uint32_t>(list.instances.size());
    batch.instanceCount = 1;
    batch.drawnInstances = static_cast<uint32_t>(g.members.size());
    // Vertices are already in world space, so one default instance draws the whole group.
    list.instances.push_back(InstanceData{});
    list.batches.push_back(batch);
  }
}

// With null meshes the baked meshes are not released. The palette is kept, so its entries remain
// valid for later members.
void StaticMerger::Clear(MeshLibrary* meshes) {
  for (auto& g : groups_) {
    for (Member& m : g->members) m.renderer->mergedGroup_ = m.renderer->mergedSlot_ = -1;
    if (meshes && g->baked != kNoMesh) meshes->Release(g->baked);
  }
  groups_.clear();
  groupOf_.clear();
}

size_t StaticMerger::memberCount() const {
  size_t n = 0;
  for (const auto& g : groups_) n += g->members.size();
  return n;
}

}  // namespace eng
