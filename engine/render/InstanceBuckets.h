// The retained opaque instances: one InstanceBuffer per batch key (mesh, texture,
// shading, sidedness), and within it one block of slots per world chunk, so culling
// looks at chunks and a draw call spans the visible blocks of a bucket.
//
//   InstanceBuckets::Place place;          // kept by the drawn thing
//   buckets.Put(place, key, prototype, instance, bounds);   // added, moved or recoloured
//   buckets.Remove(place);                 // hidden or gone
//   buckets.BeginFrame();                  // each build: forget the dirty slots the last one listed
//   buckets.Pack();                        // after the build's changes
//   buckets.AddBatches(list, &frustum);    // one batch per bucket with visible chunks
//
// A thing that stays put costs nothing per frame; a changed one rewrites its own slot
// (and, when it leaves, the slot of the one that fills its place). A block that fills up
// moves to the end of its buffer at twice the size; when the holes left behind outgrow
// the live slots, or once the bucket stops growing, the buffer is laid out afresh
// with the blocks packed tight.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Frustum.h"

namespace eng {

class InstanceBuckets {
 public:
  // Where one thing's instance lives; bucket < 0 while it has none.
  struct Place {
    int32_t bucket = -1;
    uint32_t block = 0;
    uint32_t slot = 0;
  };
  static constexpr float kChunkSize = 16;  // metres on x and z

  // Writes the instance, moving it to another bucket or block when its key or chunk
  // changed. meshSphere: the mesh's own bounding sphere (centre, radius).
  void Put(Place& place, uint64_t key, const DrawBatch& prototype, const InstanceData& instance, Vec4 meshSphere);
  // Only the model matrix changed: rewritten in place, unless the thing has no slot or
  // crossed into another chunk (false: Put it instead).
  bool Move(const Place& place, const Mat4& model);
  void Remove(Place& place);
  void BeginFrame();
  // After a build's changes: packs the buckets that grew no more since the last one.
  void Pack();
  // Appends a batch per bucket that has a visible chunk (all chunks without a frustum)
  // and lists every buffer; culled counts the live instances of hidden chunks.
  void AddBatches(DrawList& list, const Frustum* frustum, int& culled);
  void Clear();

  size_t bucketCount() const { return buckets_.size(); }
  // How many live instances share a placed thing's bucket.
  uint32_t SharedBy(const Place& place) const { return place.bucket < 0 ? 0 : buckets_[place.bucket]->live; }
  const InstanceBuffer& buffer(size_t bucket) const { return buckets_[bucket]->buffer; }

 private:
  struct Block {
    int64_t chunk;
    uint32_t offset = 0, capacity = 0, count = 0;
    Vec3 min{1e30f}, max{-1e30f};  // grows with what was put in, until a relayout
  };
  struct Bucket {
    DrawBatch prototype;
    Vec4 meshSphere{0};
    InstanceBuffer buffer;
    std::vector<Place*> owners;  // per slot
    std::vector<Block> blocks;
    std::unordered_map<int64_t, uint32_t> blockOf;
    uint32_t live = 0;
    bool grew = false;  // since the last build
  };
  static int64_t ChunkOf(Vec3 p);
  uint32_t BucketFor(uint64_t key, const DrawBatch& prototype);
  uint32_t BlockFor(Bucket& b, int64_t chunk);
  void Grow(Bucket& b, uint32_t block);
  void Relayout(Bucket& b, uint32_t growing);

  std::vector<std::unique_ptr<Bucket>> buckets_;  // stable addresses for the draw list
  std::unordered_map<uint64_t, uint32_t> bucketOf_;
  uint32_t nextId_ = 1;
};

}  // namespace eng
