// The physics world: every enabled collider and rigid body, the step that moves the
// bodies, the trigger calls, and the queries. Provided as an engine service
// (engine.Get<PhysicsWorld>()) and run as an engine system.
//
// A step (FixedStep, after the components' FixedUpdate):
//   1. picks up transforms moved by code (teleports) and colliders changed or moved;
//   2. applies gravity, forces and impulses to awake dynamic bodies;
//   3. finds contacts near each awake body (speculative, so fast bodies do not tunnel),
//      solves them with friction (the smaller `friction` of the two colliders) and
//      moves the bodies; `solver` holds the iteration counts;
//   4. puts bodies at rest to sleep;
//   5. reports trigger pairs that started or stopped overlapping: OnTriggerExit first,
//      then OnTriggerEnter, ordered by when the colliders joined the world, to every
//      running component of both colliders' objects (and of their bodies' objects).
//      A pair counts when at least one collider is a trigger and at least one has a
//      rigid body; two colliders of the same body never pair. A volume meets a body
//      once: its first collider in enters, its last one out leaves.
//
// Shapes: every collider keeps its own shape, dynamic ones included; no body is swapped
// for a bounding sphere. Boxes are oriented boxes, so a pushed piece rests on a face,
// tips over an edge and settles flat; spheres and capsules are a segment with a radius,
// so the character's capsule glides along walls and over seams. What is simplified is
// the contact set (ContactFinder.h): a capsule touches a box at its two ends and its
// nearest point, two round shapes at one point.
//
// Queries see colliders as they stand at the frame's first query: moved transforms and
// changed fields are picked up then (and at every step). Colliders added since, and
// those a query meets, are checked again at each query; for anything else moved later
// in the same frame, call SyncTransforms() first.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BroadPhase.h"
#include "engine/physics/ContactSolver.h"
#include "engine/physics/Shape.h"
#include "engine/physics/TriggerTracker.h"

namespace eng {

class Collider;
class Rigidbody;

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
  Rigidbody* rigidbody() const;
};

class PhysicsWorld : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vec3 gravity{0, -9.81f, 0};
  SolverSettings solver;

  void FixedStep(float dt) override;

  // Every collider that overlaps the sphere; trigger volumes too unless asked not to.
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius, bool includeTriggers = true);
  // The same into a caller's buffer, without allocating: returns how many were written
  // (at most results.size()).
  int OverlapSphere(Vec3 center, float radius, std::span<Collider*> results, bool includeTriggers = true);
  template <size_t N>  // a plain array would otherwise turn into the bool of the vector form
  int OverlapSphere(Vec3 center, float radius, Collider* (&results)[N], bool includeTriggers = true) {
    return OverlapSphere(center, radius, std::span<Collider*>(results), includeTriggers);
  }
  // The nearest collider surface along the ray, from outside the collider.
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, bool includeTriggers = true);
  bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit) { return Raycast(origin, direction, INFINITY, hit); }

  // Picks up every transform and collider change now (steps and queries do it anyway).
  void SyncTransforms();

  // Components register themselves when enabled and leave when disabled.
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);

  size_t colliderCount() const { return colliderCount_; }
  size_t bodyCount() const { return bodies_.size(); }
  size_t contactCount() const { return contacts_.size(); }  // in the last step
  size_t triggerPairCount() const { return triggers_.size(); }

 private:
  struct Proxy {
    Collider* collider = nullptr;          // null while the slot is free
    const Transform* transform = nullptr;  // the collider's, kept here to save a hop
    Shape shape;
    uint32_t uid = 0;
    uint32_t transformChange = 0;
  };
  struct FreshCollider {
    uint32_t proxy;
    uint32_t uid;
  };
  struct PendingMove {
    uint32_t proxy;
    Bounds before;
  };

  // Colliders.
  Rigidbody* FindBody(const Collider& collider) const;
  void Attach(Collider& collider, Rigidbody* body);
  bool IsStale(const Proxy& p) const;
  bool PlaceShape(Proxy& p);
  void Rebuild(uint32_t id, bool deferGrid);
  void FlushPendingMoves();
  void WakeBodiesIn(const Bounds& area);
  void EnsureSynced();

  // The step.
  void SyncBody(Rigidbody& body);
  void PrepareBodies(float dt);
  SolverBody DynamicEntry(Rigidbody& body, float dt);
  void Activate(Rigidbody& body, float dt);
  void Teleport(Rigidbody& body);
  void WriteTransform(Rigidbody& body);
  void ComputeMass(Rigidbody& body);
  void FindBodyContacts(float dt);
  void AddPairContacts(Rigidbody& body, const Proxy& mine, const Proxy& other, float margin);
  void StoreImpulses();
  void MoveBodies(float dt);
  void UpdateSleep(float dt);
  void UpdateTriggers();
  void Report(const TriggerPair& pair, bool entered);
  bool Valid(uint32_t proxy, uint32_t uid) const;
  template <class F>
  void VisitSphere(Vec3 center, float radius, bool includeTriggers, F&& visit);

  Engine& engine_;
  std::vector<Proxy> proxies_;
  std::vector<uint32_t> freeProxies_;
  size_t colliderCount_ = 0;
  uint32_t nextUid_ = 0;
  std::vector<Rigidbody*> bodies_;
  BroadPhase grid_;
  TriggerTracker triggers_;
  int64_t syncedFrame_ = -1;
  bool inQuery_ = false;
  std::vector<PendingMove> pendingMoves_;
  std::vector<FreshCollider> fresh_;  // joined since the last sync
  bool triggerWorldChanged_ = true;   // something a sleeping body could touch moved

  // Scratch kept between steps to save allocations.
  std::vector<SolverBody> solverBodies_;
  std::vector<SolverContact> contacts_;
  std::vector<Rigidbody*> active_;
  std::vector<uint32_t> candidates_;
  std::vector<TriggerPair> entered_, left_;
  uint64_t ContactGroup(const TriggerPair& pair) const;
  void KeepFirstPairPerBody(std::vector<TriggerPair>& changed, const std::vector<TriggerPair>& others);
};

}  // namespace eng
