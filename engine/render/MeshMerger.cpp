/*
 * Packs renderers into shared meshes whose vertices refer to per-member instance data by slot
 * number. Put, Move and Remove keep that table and the group totals current without touching
 * vertices; Rebake then adds or rebuilds vertices, and must run before AddBatches so that new
 * members have something to draw. Renderers hold their group and member index, so whatever
 * renumbers or drops members has to write those back.
 */
#include "engine/render/MeshMerger.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshRenderer.h"

namespace eng {

namespace {
// The zero matrix sends every vertex to one point, so a hole's triangles stay in the merged mesh
// but cover no area.
const InstanceData kEmpty{Mat4(0), Vec4(0), Vec4(0), Vec4(0)};
}

uint32_t MeshMerger::GroupFor(const Mat4& model, const Shape& shape) {
  const Vec3 at(model[3]);
  // Adding a half centres region 0 on the origin: x from -128 up to just below 128 gives 0, and
  // 128 gives 1. The mask keeps negative regions within 24 bits, so they can't spill into the rest
  // of the key.
  const auto rx = static_cast<int64_t>(std::floor(at.x / kRegionSize + 0.5f)) & 0xffffff;
  const auto rz = static_cast<int64_t>(std::floor(at.z / kRegionSize + 0.5f)) & 0xffffff;
  // From the top: 24 bits of x region, 24 of z region, 7 for shading and 1 for sidedness.
  const uint64_t key =
      static_cast<uint64_t>(rx << 24 | rz) << 8 | static_cast<uint64_t>(shape.shading) << 1 | shape.doubleSided;
  // The index offered is the one the push below fills, so map and vector stay in step.
  auto [it, added] = groupOf_.try_emplace(key, static_cast<uint32_t>(groups_.size()));
  if (added) {
    auto g = std::make_unique<Group>();
    g->shading = shape.shading;
    g->doubleSided = shape.doubleSided;
    groups_.push_back(std::move(g));
  }
  return it->second;
}

uint32_t MeshMerger::TakeSlot() {
  if (!freeSlots_.empty()) {
    const uint32_t slot = freeSlots_.back();
    freeSlots_.pop_back();
    return slot;
  }
  table_.slots.push_back(kEmpty);
  return static_cast<uint32_t>(table_.slots.size() - 1);
}

// A hole of the same mesh if there is one, else a new member whose vertices the next
// rebake appends; UINT32_MAX when the table is full.
uint32_t MeshMerger::JoinGroup(Group& g, const Shape& shape) {
  for (size_t h = 0; h < g.holes.size(); ++h) {
    const uint32_t index = g.holes[h];
    if (g.members[index].mesh != shape.mesh) continue;
    // The order of holes doesn't matter, so the last one fills the gap.
    g.holes[h] = g.holes.back();
    g.holes.pop_back();
    g.holeVertices -= g.members[index].vertices;
    // The member keeps its slot number, which its vertices name, so filling a hole needs no new
    // vertices.
    return index;
  }
  // A full table has 64 * 2048 = 131072 slots; even then a slot on the free list lets a member in.
  if (freeSlots_.empty() && table_.slots.size() >= kSlotsPerRow * kMaxRows) return UINT32_MAX;
  g.members.push_back({nullptr, shape.mesh, TakeSlot(), shape.vertices, shape.meshSphere});
  return static_cast<uint32_t>(g.members.size() - 1);
}

bool MeshMerger::Put(MeshRenderer& r, const Shape& shape, const InstanceData& instance) {
  if (r.mergedGroup_ >= 0) {
    Group& g = *groups_[static_cast<size_t>(r.mergedGroup_)];
    Member& m = g.members[static_cast<size_t>(r.mergedSlot_)];
    // Only shape and look are compared, not the region: a member that has travelled stays in the
    // group it joined.
    if (m.mesh == shape.mesh && g.shading == shape.shading && g.doubleSided == shape.doubleSided) {
      table_.Write(m.slot, instance);
      EncloseSphere(g.min, g.max, WorldSphere(m.meshSphere, instance.model));
      return true;
    }
    // A different shape or look needs another place. If the table then has no room, the renderer
    // is left outside any group.
    Remove(r);
  }
  const uint32_t group = GroupFor(instance.model, shape);
  Group& g = *groups_[group];
  const uint32_t index = JoinGroup(g, shape);
  if (index == UINT32_MAX) return false;
  // Taken after JoinGroup, which may grow the member vector and move its elements.
  Member& m = g.members[index];
  m.renderer = &r;
  m.meshSphere = shape.meshSphere;
  r.mergedGroup_ = static_cast<int>(group);
  r.mergedSlot_ = static_cast<int>(index);
  ++g.live;
  g.liveVertices += m.vertices;
  table_.Write(m.slot, instance);
  EncloseSphere(g.min, g.max, WorldSphere(m.meshSphere, instance.model));
  return true;
}

// Only for a renderer that is in a group, as the indices are used unchecked.
void MeshMerger::Move(MeshRenderer& r, const Mat4& model) {
  Group& g = *groups_[static_cast<size_t>(r.mergedGroup_)];
  const Member& m = g.members[static_cast<size_t>(r.mergedSlot_)];
  table_.slots[m.slot].model = model;
  // The model is written directly to leave the slot's other data alone, so the slot has to be
  // listed as changed by hand.
  table_.dirty.push_back(m.slot);
  EncloseSphere(g.min, g.max, WorldSphere(m.meshSphere, model));
}

void MeshMerger::Remove(MeshRenderer& r) {
  if (r.mergedGroup_ < 0) return;
  Group& g = *groups_[static_cast<size_t>(r.mergedGroup_)];
  Member& m = g.members[static_cast<size_t>(r.mergedSlot_)];
  m.renderer = nullptr;
  table_.Write(m.slot, kEmpty);
  // The member entry stays in place, since other renderers hold indices into the same vector.
  g.holes.push_back(static_cast<uint32_t>(r.mergedSlot_));
  --g.live;
  g.liveVertices -= m.vertices;
  g.holeVertices += m.vertices;
  r.mergedGroup_ = r.mergedSlot_ = -1;
}

// The vertices of members that joined since the last bake, each naming its slot.
void MeshMerger::Append(Group& g, MeshLibrary& meshes) {
  MeshData added;
  // The first bake fills a local mesh and hands it over at the end; later ones extend the
  // library's mesh in place.
  MeshData* out = g.mesh == kNoMesh ? &added : &meshes.GetMutable(g.mesh);
  for (; g.baked < g.members.size(); ++g.baked) {
    const Member& m = g.members[g.baked];
    const MeshData& part = meshes.Get(m.mesh);
    // Indices are shifted past what is already there: after 24 vertices, a part's index 0 becomes
    // 24.
    const auto base = static_cast<uint32_t>(out->vertices.size());
    // The slot number takes the place of the uv, so a merged vertex no longer carries texture
    // coordinates.
    const Vec2 slot(static_cast<float>(m.slot), 0);
    for (const Vertex& v : part.vertices) out->vertices.push_back({v.position, v.normal, slot});
    for (uint32_t i : part.indices) out->indices.push_back(base + i);
  }
  // Writing through GetMutable leaves the version alone, so the in-place path raises it itself.
  if (g.mesh == kNoMesh)
    g.mesh = meshes.CreateDynamic(std::move(added));
  else
    ++out->version;
}

// Drops the holes: their slots go back to the table, the mesh is built afresh and the
// bounds are taken from where the members are now.
void MeshMerger::Relayout(Group& g, MeshLibrary& meshes) {
  std::vector<Member> kept;
  // Inverted bounds, so the first sphere enclosed sets both corners.
  g.min = Vec3(1e30f);
  g.max = Vec3(-1e30f);
  for (const Member& m : g.members) {
    if (!m.renderer) {
      // Remove has already emptied this slot, so it can go to a member of any group.
      freeSlots_.push_back(m.slot);
      continue;
    }
    m.renderer->mergedSlot_ = static_cast<int>(kept.size());
    EncloseSphere(g.min, g.max, WorldSphere(m.meshSphere, table_.slots[m.slot].model));
    kept.push_back(m);
  }
  g.members = std::move(kept);
  g.holes.clear();
  g.holeVertices = 0;
  g.baked = 0;
  // Emptying the mesh keeps its id; with baked back at 0, Append then writes every kept member
  // again.
  if (g.mesh != kNoMesh) meshes.UpdateDynamic(g.mesh, MeshData{});
  Append(g, meshes);
}

void MeshMerger::BeginFrame() { table_.BeginBuild(); }

void MeshMerger::Rebake(MeshLibrary& meshes) {
  constexpr uint64_t kFewHoles = 1024;  // vertices not worth a relayout
  for (auto& gp : groups_) {
    Group& g = *gp;
    // Both limits must be passed: with 3000 live vertices, 2000 in holes are left alone and 3001
    // cause a relayout. Relayout appends new members too, hence the else.
    if (g.holeVertices > kFewHoles && g.holeVertices > g.liveVertices)
      Relayout(g, meshes);
    else if (g.baked < g.members.size())
      Append(g, meshes);
  }
}

void MeshMerger::AddBatches(DrawList& list, const Frustum* frustum, int& culled) {
  table_.EndBuild();
  if (!table_.slots.empty()) list.members = &table_;  // its changes are uploaded, drawn or not
  uint32_t dummy = UINT32_MAX;
  for (const auto& gp : groups_) {
    const Group& g = *gp;
    if (!g.live || g.mesh == kNoMesh) continue;
    // Without a frustum every live group is drawn. The culled count is in members, not groups.
    if (frustum && !frustum->BoxVisible(g.min, g.max)) {
      culled += static_cast<int>(g.live);
      continue;
    }
    DrawBatch batch;
    batch.mesh = g.mesh;
    batch.slots[0].shading = g.shading;
    batch.doubleSided = g.doubleSided;
    batch.merged = true;
    batch.pass = DrawPass::Opaque;
    // One instance, so the instance attributes have something to read; all groups share
    // it, at the same place each frame, so the backend points at it once.
    if (dummy == UINT32_MAX) {
      dummy = static_cast<uint32_t>(list.instances.size());
      list.instances.push_back(InstanceData{});
    }
    batch.firstInstance = dummy;
    batch.instanceCount = 1;
    batch.drawnInstances = g.live;
    list.batches.push_back(batch);
  }
}

void MeshMerger::Clear(MeshLibrary* meshes) {
  for (auto& g : groups_) {
    // Renderers outlive the groups here, so their indices are reset before a later Put or Remove
    // could use them.
    for (Member& m : g->members)
      if (m.renderer) m.renderer->mergedGroup_ = m.renderer->mergedSlot_ = -1;
    if (meshes && g->mesh != kNoMesh) meshes->Release(g->mesh);
  }
  groups_.clear();
  groupOf_.clear();
  table_.slots.clear();
  table_.Rewrite();
  freeSlots_.clear();
}

size_t MeshMerger::memberCount() const {
  size_t n = 0;
  // Live counts are summed because the member vectors also contain holes.
  for (const auto& g : groups_) n += g->live;
  return n;
}

}  // namespace eng
