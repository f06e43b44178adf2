/*
 * Stores opaque instances in slot buffers that outlive the frame, one buffer per batch key,
 * divided into blocks by world chunk. Put files an instance, Move rewrites just its matrix, and
 * Remove closes the gap, so a block's live slots stay contiguous from its offset. Owners point
 * back at the callers' Place objects and are used to correct them when slots shift, so a Place
 * must keep its address while it holds a slot. A build calls BeginFrame, makes its changes, then
 * calls Pack and AddBatches.
 */
#include "engine/render/InstanceBuckets.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr uint32_t kFirstBlockSlots = 16;
constexpr uint32_t kNoBlock = UINT32_MAX;
}  // namespace

int64_t InstanceBuckets::ChunkOf(Vec3 p) {
  // The chunk size is a power of two, so multiplying by its inverse is exact.
  static_assert(kChunkSize == 16, "kPerChunk must stay the exact inverse");
  constexpr float kPerChunk = 1.0f / kChunkSize;
  const auto x = static_cast<int64_t>(std::floor(p.x * kPerChunk));
  const auto z = static_cast<int64_t>(std::floor(p.z * kPerChunk));
  // x fills the high half and z the low; the mask stops a negative z from spilling its sign into
  // x. For p.x = 20 and p.z = -1, floor gives 1 and -1, and the key is 0x1ffffffff.
  return (x << 32) ^ (z & 0xffffffff);
}

bool InstanceBuckets::Move(const Place& place, const Mat4& model) {
  if (place.bucket < 0) return false;
  Bucket& b = *buckets_[static_cast<size_t>(place.bucket)];
  Block& k = b.blocks[place.block];
  // The chunk first: it needs only the centre, and a crossing is Put again anyway.
  const Vec3 centre(model * Vec4(Vec3(b.meshSphere), 1));
  if (ChunkOf(centre) != k.chunk) return false;
  // The box only widens here, so it still covers the block's other instances.
  EncloseSphere(k.min, k.max, Vec4(centre, WorldRadius(b.meshSphere.w, model)));
  b.buffer.slots[place.slot].model = model;
  b.buffer.dirty.push_back(place.slot);
  return true;
}

// The index is taken before the push, so map and vector agree. The first prototype given for a key
// is kept and later ones are ignored.
uint32_t InstanceBuckets::BucketFor(uint64_t key, const DrawBatch& prototype) {
  auto [it, added] = bucketOf_.try_emplace(key, static_cast<uint32_t>(buckets_.size()));
  if (added) {
    auto b = std::make_unique<Bucket>();
    b->prototype = prototype;
    b->buffer.id = nextId_++;
    buckets_.push_back(std::move(b));
  }
  return it->second;
}

uint32_t InstanceBuckets::BlockFor(Bucket& b, int64_t chunk) {
  auto [it, added] = b.blockOf.try_emplace(chunk, static_cast<uint32_t>(b.blocks.size()));
  if (added) {
    Block block;
    block.chunk = chunk;
    block.offset = static_cast<uint32_t>(b.buffer.slots.size());
    block.capacity = kFirstBlockSlots;
    b.blocks.push_back(block);
    b.grew = true;
    // New blocks start at the buffer's end. A zero matrix collapses an unused slot's vertices to
    // one point, so it shows nothing when a draw spans it.
    b.buffer.slots.resize(block.offset + block.capacity, InstanceData{Mat4(0), Vec4(0), Vec4(0), Vec4(0)});
    b.owners.resize(b.buffer.slots.size(), nullptr);
  }
  return it->second;
}

void InstanceBuckets::Put(Place& place, uint64_t key, const DrawBatch& prototype, const InstanceData& instance,
                          Vec4 meshSphere) {
  const Vec4 bounds = WorldSphere(meshSphere, instance.model);
  const int64_t chunk = ChunkOf(Vec3(bounds));
  // An instance keeps its slot only if both its bucket and its chunk are unchanged; otherwise it
  // leaves first and is added below like a new one.
  if (place.bucket >= 0) {
    const auto it = bucketOf_.find(key);
    const bool same = it != bucketOf_.end() && it->second == static_cast<uint32_t>(place.bucket) &&
                      buckets_[it->second]->blocks[place.block].chunk == chunk;
    if (!same) Remove(place);
  }
  if (place.bucket < 0) {
    const uint32_t bucket = BucketFor(key, prototype);
    Bucket& b = *buckets_[bucket];
    b.meshSphere = meshSphere;  // a morphing mesh's changes with it
    uint32_t block = BlockFor(b, chunk);
    if (b.blocks[block].count == b.blocks[block].capacity) Grow(b, block);
    // Grow may shift the block, so its offset is read only now. With offset 32 and count 5, the
    // instance gets slot 37.
    Block& k = b.blocks[block];
    place = {static_cast<int32_t>(bucket), block, k.offset + k.count++};
    b.owners[place.slot] = &place;
    ++b.live;
  }
  Bucket& b = *buckets_[static_cast<size_t>(place.bucket)];
  EncloseSphere(b.blocks[place.block].min, b.blocks[place.block].max, bounds);
  b.buffer.Write(place.slot, instance);
}

void InstanceBuckets::Remove(Place& place) {
  if (place.bucket < 0) return;
  Bucket& b = *buckets_[static_cast<size_t>(place.bucket)];
  Block& k = b.blocks[place.block];
  // The block's last live instance fills the gap: with offset 16 and count 4, removing slot 17
  // moves slot 19 into it and updates that owner's Place.
  const uint32_t last = k.offset + --k.count;
  if (place.slot != last) {
    b.buffer.Write(place.slot, b.buffer.slots[last]);
    b.owners[place.slot] = b.owners[last];
    b.owners[place.slot]->slot = place.slot;
  }
  b.buffer.Write(last, InstanceData{Mat4(0), Vec4(0), Vec4(0), Vec4(0)});
  b.owners[last] = nullptr;
  --b.live;
  place = {};
}

void InstanceBuckets::Grow(Bucket& b, uint32_t block) {
  Block& k = b.blocks[block];
  b.grew = true;
  const uint32_t end = static_cast<uint32_t>(b.buffer.slots.size());
  // A relayout leaves an empty block with capacity 0, which doubling alone could not enlarge.
  const uint32_t grown = std::max(kFirstBlockSlots, k.capacity * 2);
  const InstanceData empty{Mat4(0), Vec4(0), Vec4(0), Vec4(0)};
  if (k.offset + k.capacity == end) {  // the last block grows in place
    b.buffer.slots.resize(k.offset + grown, empty);
    b.owners.resize(b.buffer.slots.size(), nullptr);
    k.capacity = grown;
    return;
  }
  const uint32_t holes = end - b.live;
  // With 400 slots, 100 live and grown at 32, 300 holes exceed 164, so the whole buffer is
  // repacked instead of moving this block to the end.
  if (holes > b.live + 2 * grown) return Relayout(b, block);
  b.buffer.slots.resize(end + grown, empty);
  b.owners.resize(b.buffer.slots.size(), nullptr);
  for (uint32_t i = 0; i < k.count; ++i) {
    const uint32_t from = k.offset + i, to = end + i;
    b.buffer.Write(to, b.buffer.slots[from]);
    b.buffer.Write(from, empty);
    b.owners[to] = std::exchange(b.owners[from], nullptr);
    b.owners[to]->slot = to;
  }
  k.offset = end;
  k.capacity = grown;
}

// Packs the blocks in chunk order (neighbouring chunks end up near each other, so the
// span of a view stays short) with no room between them, so a draw spans live slots
// only; the block about to grow, if any, gets twice its count. Rewrites the whole buffer.
void InstanceBuckets::Relayout(Bucket& b, uint32_t growing) {
  std::vector<uint32_t> order(b.blocks.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  // Only indices are sorted; the blocks stay put in their vector, so blockOf and each Place's
  // block number remain valid.
  std::sort(order.begin(), order.end(), [&](uint32_t x, uint32_t y) { return b.blocks[x].chunk < b.blocks[y].chunk; });
  std::vector<InstanceData> slots;
  std::vector<Place*> owners;
  slots.reserve(b.live);
  owners.reserve(b.live);
  const InstanceData empty{Mat4(0), Vec4(0), Vec4(0), Vec4(0)};
  for (uint32_t i : order) {
    Block& k = b.blocks[i];
    const uint32_t offset = static_cast<uint32_t>(slots.size());
    const uint32_t capacity = i == growing ? std::max(kFirstBlockSlots, k.count * 2) : k.count;
    // Copies from the old arrays, so k.offset must keep its old value until the owners are copied
    // too.
    slots.insert(slots.end(), b.buffer.slots.begin() + k.offset, b.buffer.slots.begin() + k.offset + k.count);
    owners.insert(owners.end(), b.owners.begin() + k.offset, b.owners.begin() + k.offset + k.count);
    slots.resize(offset + capacity, empty);
    owners.resize(offset + capacity, nullptr);
    for (uint32_t s = offset; s < offset + k.count; ++s) owners[s]->slot = s;
    k.offset = offset;
    k.capacity = capacity;
  }
  b.buffer.slots = std::move(slots);
  b.owners = std::move(owners);
  b.buffer.Rewrite();
}

void InstanceBuckets::BeginFrame() {
  for (auto& b : buckets_) b->buffer.BeginBuild();
}

// Once a bucket has stopped growing, the room that growth and removals left between its
// live slots goes: the GPU would run the empty slots' vertices too.
void InstanceBuckets::Pack() {
  for (auto& bp : buckets_) {
    Bucket& b = *bp;
    const auto room = static_cast<uint32_t>(b.buffer.slots.size()) - b.live;
    // With 800 live instances the limit is 116 spare slots. A bucket that grew since the last Pack
    // waits for a later one, as it may still be filling.
    if (!b.grew && room > b.live / 8 + kFirstBlockSlots) Relayout(b, kNoBlock);
    b.grew = false;
  }
}

void InstanceBuckets::AddBatches(DrawList& list, const Frustum* frustum, int& culled) {
  for (const auto& bp : buckets_) {
    Bucket& b = *bp;
    // Buffers are listed even when all their chunks are hidden; only the batch is skipped then.
    b.buffer.EndBuild();
    list.buffers.push_back(&b.buffer);
    uint32_t first = UINT32_MAX, end = 0, drawn = 0;
    for (const Block& k : b.blocks) {
      if (!k.count) continue;
      if (frustum && !frustum->BoxVisible(k.min, k.max)) {
        culled += static_cast<int>(k.count);
        continue;
      }
      first = std::min(first, k.offset);
      end = std::max(end, k.offset + k.count);
      drawn += k.count;
    }
    if (!drawn) continue;
    DrawBatch batch = b.prototype;
    batch.pass = DrawPass::Opaque;
    batch.retained = &b.buffer;
    batch.firstInstance = first;
    // One range covers all visible blocks, including whatever lies between them: blocks at slots
    // 0-9 and 40-44 give 45 instances, of which drawnInstances counts 15.
    batch.instanceCount = end - first;
    batch.drawnInstances = drawn;
    list.batches.push_back(batch);
  }
}

void InstanceBuckets::Clear() {
  // Places are reset before their buckets go, so a later Put or Remove sees no slot instead of a
  // stale index. Batches already listed point into these buckets and must not be used afterwards.
  for (auto& b : buckets_)
    for (Place* p : b->owners)
      if (p) *p = {};
  buckets_.clear();
  bucketOf_.clear();
}

}  // namespace eng
