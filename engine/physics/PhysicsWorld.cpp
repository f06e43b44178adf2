/*
 * Steps the rigid bodies and answers spatial queries over proxies, one slot per registered
 * collider, whose index is also its id in the grid. A step pulls in outside transform changes,
 * fills one solver entry per body, gathers contacts, solves them, and writes the poses back before
 * it settles sleep and triggers. Proxies cache the world shape, so a moved or resized collider has
 * to pass through Rebuild before its shape is used. candidates_ is scratch shared by several
 * passes: code called while looping over it must not refill it.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/physics/Collider.h"
#include "engine/physics/ContactFinder.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

namespace {
constexpr float kContactMargin = 0.02f;  // contacts start this far before touching
constexpr float kSleepSpeed = 0.08f;
constexpr float kSleepAngularSpeed = 0.1f;
constexpr float kTimeToSleep = 0.5f;
constexpr float kMaxAngularSpeed = 50.0f;
constexpr float kNowhere = 1e7f;  // where a collider with a broken placement waits

bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(Quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }
bool IsFinite(const Shape& s) {
  Bounds b = s.bounds();
  return IsFinite(b.min) && IsFinite(b.max);
}

// The feature takes the low 8 bits, uidB starts at bit 8 and uidA at bit 36, so the three do not
// overlap while uids stay below 2^28. The order counts: swapping the two colliders gives another
// key.
uint64_t ContactKey(uint32_t uidA, uint32_t uidB, uint8_t feature) {
  return (static_cast<uint64_t>(uidA) << 36) ^ (static_cast<uint64_t>(uidB) << 8) ^ feature;
}

// Extent of a shape along the axes of a frame.
Vec3 ExtentIn(const Shape& s, const glm::mat3& toFrame) {
  if (s.kind == ShapeKind::Box) {
    // Each column of rel is one box axis seen in the frame; the absolute values weighted by the
    // half extents add up to the half size of the enclosing aligned box. A cube of half extent 1
    // turned 45 degrees about y gives about 1.41 on x and z and 1 on y.
    glm::mat3 rel = toFrame * s.axes;
    return glm::abs(rel[0]) * s.halfExtents.x + glm::abs(rel[1]) * s.halfExtents.y + glm::abs(rel[2]) * s.halfExtents.z;
  }
  return glm::abs(toFrame * s.halfSegment) + Vec3(s.radius);
}

// Diagonal inertia about the shape's own centre. The extent holds half sizes, hence a third of the
// mass: mass 3 with extent (1, 2, 3) gives (13, 10, 5). A sphere uses 2/5 m r², and a capsule
// counts as the box around it.
Vec3 SolidInertia(const Shape& s, Vec3 extent, float mass) {
  if (s.kind == ShapeKind::Round && glm::dot(s.halfSegment, s.halfSegment) < 1e-12f)
    return Vec3(0.4f * mass * s.radius * s.radius);
  Vec3 e2 = extent * extent;
  return Vec3(e2.y + e2.z, e2.x + e2.z, e2.x + e2.y) * (mass / 3.0f);
}

// Whether a body is going anywhere, leaving out the pull of this step's gravity that
// a resting contact cancels.
bool Moving(const SolverBody& b, Vec3 gravityStep) {
  Vec3 v = b.velocity - gravityStep;
  return glm::dot(v, v) > kSleepSpeed * kSleepSpeed ||
         glm::dot(b.angularVelocity, b.angularVelocity) > kSleepAngularSpeed * kSleepAngularSpeed;
}

// Clears both the row and the column of a locked axis, so torque about it has no effect and torque
// about the other axes cannot leak into it. The locks are about world axes, so the matrix must
// already be in world space.
glm::mat3 LockAxes(glm::mat3 m, const Rigidbody& body) {
  bool lock[3] = {body.freezeRotation || body.freezeRotationX, body.freezeRotation || body.freezeRotationY,
                  body.freezeRotation || body.freezeRotationZ};
  for (int i = 0; i < 3; ++i)
    if (lock[i])
      for (int j = 0; j < 3; ++j) m[i][j] = m[j][i] = 0;
  return m;
}

Vec3 LockVector(Vec3 w, const Rigidbody& body) {
  if (body.freezeRotation) return Vec3(0);
  if (body.freezeRotationX) w.x = 0;
  if (body.freezeRotationY) w.y = 0;
  if (body.freezeRotationZ) w.z = 0;
  return w;
}
}  // namespace

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {}

PhysicsWorld::~PhysicsWorld() {
  // Colliders and bodies can outlive the world. With world_ null, a later Collider::OnDisable does
  // not call into a destroyed object.
  for (auto& p : proxies_)
    if (p.collider) {
      p.collider->world_ = nullptr;
      p.collider->proxy_ = -1;
      p.collider->body_ = nullptr;
    }
  for (Rigidbody* b : bodies_) {
    b->world_ = nullptr;
    b->colliders_.clear();
  }
}

// ---- registration --------------------------------------------------------------------

Rigidbody* PhysicsWorld::FindBody(const Collider& collider) const {
  // Starts at the collider's own object and climbs, so the nearest enabled body of this world
  // wins. Null means static geometry.
  for (const Transform* t = &collider.transform(); t; t = t->parent())
    for (auto& c : t->gameObject().components())
      if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && body->isActiveAndEnabled() && body->world_ == this)
        return body;
  return nullptr;
}

// Keeps both ends of the link in step: the collider's body_ and the body's colliders_ list. The
// mass is worked out from that list, so the body losing the collider and the one gaining it are
// both marked dirty. A null body detaches.
void PhysicsWorld::Attach(Collider& collider, Rigidbody* body) {
  if (collider.body_ == body) return;
  triggerWorldChanged_ = true;
  if (Rigidbody* old = collider.body_) {
    std::erase(old->colliders_, &collider);
    old->massDirty_ = true;
  }
  collider.body_ = body;
  if (body) {
    body->colliders_.push_back(&collider);
    body->massDirty_ = true;
  }
}

void PhysicsWorld::Add(Collider& collider) {
  if (collider.proxy_ >= 0) return;
  uint32_t id;
  if (!freeProxies_.empty()) {
    id = freeProxies_.back();
    freeProxies_.pop_back();
  } else {
    id = static_cast<uint32_t>(proxies_.size());
    proxies_.emplace_back();
  }
  Proxy& p = proxies_[id];
  p.collider = &collider;
  p.transform = &collider.transform();
  // Slots are reused but uids are not handed out again on reuse, so a stored slot and uid pair can
  // be told apart from a later tenant of the same slot. Zero marks an empty slot.
  p.uid = ++nextUid_;
  collider.proxy_ = static_cast<int32_t>(id);
  // Clamping comes before applied_ is recorded; otherwise a corrected size would differ from it
  // and the new collider would look stale at once.
  collider.ClampFields();
  collider.applied_ = collider.localShape();
  // PlaceShape leaves the shape alone when it refuses a placement, so a reused slot would keep its
  // previous owner's shape without this.
  p.shape = Shape::Sphere(Vec3(kNowhere), 0);
  PlaceShape(p);
  p.transformChange = collider.transform().changeCount();
  ++colliderCount_;
  Attach(collider, FindBody(collider));
  grid_.Insert(id, p.shape.bounds());
  if (!collider.isTrigger) WakeBodiesIn(p.shape.bounds());
  fresh_.push_back({id, p.uid});  // its fields are often set right after AddComponent
  triggerWorldChanged_ = true;
}

void PhysicsWorld::Remove(Collider& collider) {
  if (collider.proxy_ < 0) return;
  uint32_t id = static_cast<uint32_t>(collider.proxy_);
  Proxy& p = proxies_[id];
  triggers_.Forget(p.uid);
  Bounds was = grid_.bounds(id);
  // The grid has to drop the id before the collider pointer is cleared: WakeBodiesIn follows the
  // collider of each id the grid returns without checking it for null.
  grid_.Remove(id);
  Attach(collider, nullptr);
  p.collider = nullptr;
  p.uid = 0;
  freeProxies_.push_back(id);
  --colliderCount_;
  collider.proxy_ = -1;
  triggerWorldChanged_ = true;
  // A move queued for this slot would otherwise be applied to whichever collider takes the slot
  // next.
  std::erase_if(pendingMoves_, [id](const PendingMove& m) { return m.proxy == id; });
  // Whatever was resting on or against the solid has lost its support and must be simulated again.
  if (!collider.isTrigger) WakeBodiesIn(was.Expanded(kContactMargin));
}

void PhysicsWorld::Add(Rigidbody& body) {
  if (std::find(bodies_.begin(), bodies_.end(), &body) != bodies_.end()) return;
  bodies_.push_back(&body);
  Transform& t = body.transform();
  body.pose_ = t.position();
  body.orientation_ = t.rotation();
  body.transformChange_ = t.changeCount();
  body.massDirty_ = true;
  body.impulses_.clear();
  body.WakeUp();
  // Goes through FindBody rather than attaching directly, so a collider under a nearer body in the
  // hierarchy stays with that one. FindBody accepts a body only when its world_ is this world, so
  // world_ must be set before this call.
  for (Collider* c : body.gameObject().GetComponentsInChildren<Collider>())
    if (c->world_ == this && c->proxy_ >= 0) Attach(*c, FindBody(*c));
}

void PhysicsWorld::Remove(Rigidbody& body) {
  auto it = std::find(bodies_.begin(), bodies_.end(), &body);
  if (it == bodies_.end()) return;
  bodies_.erase(it);
  std::erase(active_, &body);
  // A copy, because Attach erases from body.colliders_ during the loop.
  std::vector<Collider*> mine = body.colliders_;
  for (Collider* c : mine) {
    Attach(*c, nullptr);
    // Hands the collider to an enabled body further up, or to the static world. The body being
    // removed must already fail FindBody's test, by being disabled or having its world_ cleared,
    // or it would get its colliders back.
    Attach(*c, FindBody(*c));
    if (!c->isTrigger) WakeBodiesIn(c->bounds().Expanded(kContactMargin));
  }
}

// ---- keeping shapes current ------------------------------------------------------------

bool PhysicsWorld::IsStale(const Proxy& p) const {
  // Covers the two sources of a changed shape: the transform, through its change count, and the
  // collider's own fields. Friction and isTrigger are not part of LocalShape; they are read from
  // the collider where they are needed.
  return p.transform->changeCount() != p.transformChange || p.collider->localShape() != p.collider->applied_;
}

// A placement or size that is not a finite number is refused: the collider stays
// where it was.
bool PhysicsWorld::PlaceShape(Proxy& p) {
  Shape shape = p.collider->worldShape();
  if (!IsFinite(shape)) {
    p.collider->log().Error(p.collider->TypeName() + " on " + p.collider->name() +
                            ": refused a placement or size that is not a finite number");
    return false;
  }
  p.shape = shape;
  return true;
}

// Refreshes a proxy's cached shape and its place in the grid. With deferGrid the shape is current
// at once but the grid entry waits for FlushPendingMoves, because refiling during a grid walk
// would alter the cell lists being walked.
void PhysicsWorld::Rebuild(uint32_t id, bool deferGrid) {
  Proxy& p = proxies_[id];
  Collider& c = *p.collider;
  if (c.localShape() != c.applied_) {
    c.ClampFields();
    // Read again after clamping, which may have changed the fields.
    c.applied_ = c.localShape();
    if (c.body_) c.body_->massDirty_ = true;
  }
  // Recorded even if the placement is then refused, so a bad transform is not tried and logged
  // again until it changes.
  p.transformChange = c.transform().changeCount();
  if (!PlaceShape(p)) return;
  if (!c.body_ || c.body_->sleeping_) triggerWorldChanged_ = true;  // sleepers keep their pairs otherwise
  if (deferGrid) {
    pendingMoves_.push_back({id, grid_.bounds(id)});
    return;
  }
  // A copy is needed: bounds() returns a reference to the entry that Update overwrites.
  Bounds before = grid_.bounds(id);
  grid_.Update(id, p.shape.bounds());
  // A static solid wakes bodies at both its old and its new place: those that leaned on it and
  // those it now touches. The boxes are merged, so sleepers between the two wake as well.
  if (!c.body_ && !c.isTrigger) {
    Bounds both = before;
    both.Encapsulate(p.shape.bounds());
    WakeBodiesIn(both.Expanded(kContactMargin));
  }
}

void PhysicsWorld::FlushPendingMoves() {
  std::vector<PendingMove> moves;
  // Swapped out first, so the member list is empty while the moves are applied. Each move carries
  // the bounds the grid held before the query, for waking what lay there.
  moves.swap(pendingMoves_);
  for (const PendingMove& m : moves) {
    Proxy& p = proxies_[m.proxy];
    if (!p.collider) continue;
    grid_.Update(m.proxy, p.shape.bounds());
    if (!p.collider->body_ && !p.collider->isTrigger) {
      Bounds both = m.before;
      both.Encapsulate(p.shape.bounds());
      WakeBodiesIn(both.Expanded(kContactMargin));
    }
  }
}

void PhysicsWorld::WakeBodiesIn(const Bounds& area) {
  // Waking needs a grid query of its own, which must not run inside another. Static solids moved
  // during a query wake their neighbours later, from FlushPendingMoves.
  if (inQuery_) return;
  candidates_.clear();
  grid_.Query(area, [this](uint32_t id) { candidates_.push_back(id); });
  for (uint32_t id : candidates_)
    if (Rigidbody* b = proxies_[id].collider->body_; b && b->sleeping_) b->WakeUp();
}

void PhysicsWorld::SyncBody(Rigidbody& body) {
  Transform& t = body.transform();
  // WriteTransform records the count after the simulation's own writes, so a difference here means
  // something else moved the object. That move is adopted and wakes the body.
  if (t.changeCount() == body.transformChange_) return;
  Vec3 p = t.position();
  Quat q = t.rotation();
  if (!IsFinite(p) || !IsFinite(q)) {
    body.log().Error("Rigidbody on " + body.name() + ": refused a position that is not a finite number");
    t.SetPositionAndRotation(body.pose_, body.orientation_);
  } else {
    body.pose_ = p;
    body.orientation_ = q;
    body.WakeUp();
  }
  // Read after the branch above, since restoring the old pose may itself raise the count.
  body.transformChange_ = t.changeCount();
}

void PhysicsWorld::SyncTransforms() {
  syncedFrame_ = engine_.time().frameCount;
  fresh_.clear();
  // Bodies go before colliders: a refused body position is put back first, so its colliders are
  // then placed from the restored transform.
  for (Rigidbody* b : bodies_) SyncBody(*b);
  // Thousands of colliders, each a visit to memory of its own: ask for them ahead.
  constexpr uint32_t kAhead = 8;
  for (uint32_t id = 0; id < proxies_.size(); ++id) {
    if (id + kAhead < proxies_.size() && proxies_[id + kAhead].collider) {
      __builtin_prefetch(proxies_[id + kAhead].transform);
      __builtin_prefetch(proxies_[id + kAhead].collider);
    }
    if (proxies_[id].collider && IsStale(proxies_[id])) Rebuild(id, false);
  }
}

// The first query of a frame scans all proxies. Later ones in that frame recheck just the
// colliders added since; the rest are checked when the grid offers them, which it does by the
// bounds they were last filed under.
void PhysicsWorld::EnsureSynced() {
  if (engine_.time().frameCount != syncedFrame_) {
    SyncTransforms();
    return;
  }
  std::vector<FreshCollider> fresh;
  fresh.swap(fresh_);
  for (const FreshCollider& f : fresh)
    if (Valid(f.proxy, f.uid) && IsStale(proxies_[f.proxy])) Rebuild(f.proxy, false);
}

// ---- the step --------------------------------------------------------------------------

void PhysicsWorld::ComputeMass(Rigidbody& body) {
  float m = body.ValidMass();
  body.massUsed_ = m;
  body.massDirty_ = false;
  glm::mat3 toBody = glm::transpose(glm::mat3_cast(body.orientation_));
  std::vector<const Shape*> solids;
  for (Collider* c : body.colliders_)
    if (!c->isTrigger && c->proxy_ >= 0) solids.push_back(&proxies_[c->proxy_].shape);
  // With nothing solid attached, the body turns like a ball of radius 0.5: mass 1 gives inertia
  // 0.1 and inverse 10. This also avoids dividing by zero solids below.
  if (solids.empty()) {
    body.localCenterOfMass_ = Vec3(0);
    body.inverseInertia_ = Vec3(1.0f / (0.4f * m * 0.25f));
    body.boundingRadius_ = 0.5f;
    return;
  }
  Vec3 com(0);
  for (const Shape* s : solids) com += toBody * (s->center - body.pose_);
  com /= static_cast<float>(solids.size());
  float share = m / static_cast<float>(solids.size());
  Vec3 inertia(0);
  float reach = 0;
  for (const Shape* s : solids) {
    Vec3 extent = ExtentIn(*s, toBody);
    Vec3 d = toBody * (s->center - body.pose_) - com;
    Vec3 d2 = d * d;
    // Each solid's own inertia plus its share times the squared distance from the common centre.
    // Two balls of radius 0.5 at x = -1 and 1 with total mass 2 give (0.2, 2.2, 2.2). Just the
    // diagonal is kept.
    inertia += SolidInertia(*s, extent, share) + Vec3(d2.y + d2.z, d2.x + d2.z, d2.x + d2.y) * share;
    // An upper bound on how far a surface point lies from the centre of mass. Multiplied by the
    // spin rate, it bounds the speed that rotation adds.
    reach = std::max(reach, glm::length(d) + glm::length(extent));
  }
  body.localCenterOfMass_ = com;
  body.inverseInertia_ = 1.0f / glm::max(inertia, Vec3(1e-9f));
  body.boundingRadius_ = reach;
}

SolverBody PhysicsWorld::DynamicEntry(Rigidbody& body, float dt) {
  SolverBody s;
  glm::mat3 r = glm::mat3_cast(body.orientation_);
  s.centerOfMass = body.pose_ + r * body.localCenterOfMass_;
  s.inverseMass = 1.0f / body.massUsed_;
  // Turns the body-space diagonal into a world-space matrix, R times D times R transposed, before
  // the world-axis locks are applied.
  s.inverseInertia =
      LockAxes(r *
                   glm::mat3(glm::vec3(body.inverseInertia_.x, 0, 0), glm::vec3(0, body.inverseInertia_.y, 0),
                             glm::vec3(0, 0, body.inverseInertia_.z)) *
                   glm::transpose(r),
               body);
  Vec3 accel = body.force_ * s.inverseMass + (body.useGravity ? gravity : Vec3(0));
  // Forces act over dt, impulses at once: with mass 2 and dt 0.02, a force of 10 adds 0.1 to the
  // velocity and an impulse of 10 adds 5.
  s.velocity = body.velocity_ + accel * dt + body.impulse_ * s.inverseMass;
  s.angularVelocity = body.angularVelocity_ + s.inverseInertia * (body.torque_ * dt + body.angularImpulse_);
  // Dividing by 1 + drag * dt slows the body without ever reversing it, however large the drag:
  // drag 50 at dt 0.02 halves the speed.
  s.velocity *= 1.0f / (1.0f + std::max(body.drag, 0.0f) * dt);
  s.angularVelocity *= 1.0f / (1.0f + std::max(body.angularDrag, 0.0f) * dt);
  s.angularVelocity = LockVector(s.angularVelocity, body);
  // Spent here, so that each push counts for one step. Bodies that are not activated keep theirs.
  body.force_ = body.impulse_ = body.torque_ = body.angularImpulse_ = Vec3(0);
  return s;
}

// Gives each body a solver slot, sleepers and kinematic bodies included, then activates the
// dynamic ones that are awake. A slot left at its default has inverse mass 0, so contacts treat
// that body as immovable. With all slots made here, Activate can later overwrite one in place
// without invalidating references into solverBodies_.
void PhysicsWorld::PrepareBodies(float dt) {
  solverBodies_.clear();
  solverBodies_.emplace_back();  // index 0: the static world
  active_.clear();
  for (Rigidbody* body : bodies_) {
    if (body->massDirty_ || body->mass != body->massUsed_) ComputeMass(*body);
    body->processed_ = body->stepping_ = false;
    body->solverIndex_ = static_cast<int>(solverBodies_.size());
    SolverBody s;
    glm::mat3 r = glm::mat3_cast(body->orientation_);
    s.centerOfMass = body->pose_ + r * body->localCenterOfMass_;
    if (body->kinematic_) {
      // The speed that covers the distance in exactly one step: 0.1 units at dt 0.02 is 5 per
      // second. Contacts see this speed, while the zero inverse mass keeps the body from being
      // pushed back.
      if (body->hasMoveTarget_) s.velocity = (body->moveTarget_ - body->pose_) / dt;
      if (body->hasRotationTarget_) {
        Quat d = body->rotationTarget_ * glm::inverse(body->orientation_);
        // q and -q are the same rotation; a positive w picks the shorter way round. For small
        // turns the vector part is half the angle along the axis, hence the factor 2: 0.1 radians
        // in 0.02 seconds gives about 5 per second.
        if (d.w < 0) d = -d;
        s.angularVelocity = Vec3(d.x, d.y, d.z) * (2.0f / dt);
      }
    } else if (!body->sleeping_ && (body->hasMoveTarget_ || body->hasRotationTarget_)) {
      Teleport(*body);
      s.centerOfMass = body->pose_ + glm::mat3_cast(body->orientation_) * body->localCenterOfMass_;
    }
    solverBodies_.push_back(s);
    if (!body->kinematic_ && !body->sleeping_) Activate(*body, dt);
  }
  // Moving kinematic bodies wake what they are about to push.
  for (Rigidbody* body : bodies_) {
    const SolverBody& s = solverBodies_[body->solverIndex_];
    if (!body->kinematic_ || (s.velocity == Vec3(0) && s.angularVelocity == Vec3(0))) continue;
    // The farthest a point of the body can travel in this step, from linear motion and spin
    // together.
    float sweep = (glm::length(s.velocity) + glm::length(s.angularVelocity) * body->boundingRadius_) * dt;
    for (Collider* c : body->colliders_)
      if (!c->isTrigger) WakeBodiesIn(proxies_[c->proxy_].shape.bounds().Expanded(sweep + kContactMargin));
  }
  // Catches the sleepers that the kinematic sweep has just woken. stepping_ keeps the others from
  // being activated twice, which would list them twice in active_.
  for (Rigidbody* body : bodies_)
    if (!body->kinematic_ && !body->sleeping_ && !body->stepping_) Activate(*body, dt);
}

// A dynamic body's MovePosition / MoveRotation places it outright.
void PhysicsWorld::Teleport(Rigidbody& body) {
  if (body.hasMoveTarget_) body.pose_ = body.moveTarget_;
  if (body.hasRotationTarget_) body.orientation_ = body.rotationTarget_;
  body.hasMoveTarget_ = body.hasRotationTarget_ = false;
  WriteTransform(body);
}

void PhysicsWorld::WriteTransform(Rigidbody& body) {
  Transform& t = body.transform();
  t.SetPositionAndRotation(body.pose_, body.orientation_);
  // Marks the write as the simulation's own, so the next SyncBody does not take it for an outside
  // move and wake the body.
  body.transformChange_ = t.changeCount();
  // Brings shapes and grid up to the new pose now, since the trigger pass of the same step reads
  // them.
  for (Collider* c : body.colliders_) Rebuild(static_cast<uint32_t>(c->proxy_), false);
}

void PhysicsWorld::Activate(Rigidbody& body, float dt) {
  solverBodies_[body.solverIndex_] = DynamicEntry(body, dt);
  body.stepping_ = true;
  active_.push_back(&body);
}

void PhysicsWorld::AddPairContacts(Rigidbody& body, const Proxy& mine, const Proxy& other, float margin) {
  ContactPoint points[kMaxContactsPerPair];
  int n = FindContacts(mine.shape, other.shape, margin, points);
  Rigidbody* otherBody = other.collider->body_;
  // Slot 0 is the static world, used for a collider without a body. Since mine is passed first to
  // FindContacts, normals point towards this body, matching c.a.
  int b = otherBody ? otherBody->solverIndex_ : 0;
  float friction = std::min(mine.collider->friction, other.collider->friction);
  for (int i = 0; i < n; ++i) {
    SolverContact& c = contacts_.emplace_back();
    c.a = body.solverIndex_;
    c.b = b;
    c.normal = points[i].normal;
    c.point = points[i].point;
    c.separation = points[i].separation;
    c.friction = std::max(friction, 0.0f);
    c.key = ContactKey(mine.uid, other.uid, points[i].feature);
    // Warm start: a contact with the same key as last step begins from the impulse that held it
    // then. Contacts without a match start from zero.
    for (const auto& cached : body.impulses_)
      if (cached.key == c.key) {
        c.normalImpulse = cached.normal;
        c.tangentImpulse = cached.tangent;
        break;
      }
  }
}

void PhysicsWorld::FindBodyContacts(float dt) {
  contacts_.clear();
  // active_ grows while we go: a moving body wakes the sleepers it runs into.
  for (size_t i = 0; i < active_.size(); ++i) {
    Rigidbody& body = *active_[i];
    body.processed_ = true;
    body.contactsBegin_ = static_cast<uint32_t>(contacts_.size());
    const SolverBody& me = solverBodies_[body.solverIndex_];
    // DynamicEntry has already added this step's gravity, so a body at rest carries gravity * dt
    // in its velocity; subtracting it keeps resting bodies from waking their sleeping neighbours.
    bool moving = Moving(me, body.useGravity ? gravity * dt : Vec3(0));
    // Widens the search by this step's travel so that fast bodies meet contacts ahead of them.
    // Speed 10 without spin at dt 0.02 gives 0.2, or 0.22 with the contact margin.
    float sweep = (glm::length(me.velocity) + glm::length(me.angularVelocity) * body.boundingRadius_) * dt;
    for (Collider* c : body.colliders_) {
      if (c->isTrigger) continue;
      const Proxy& mine = proxies_[c->proxy_];
      candidates_.clear();
      grid_.Query(mine.shape.bounds().Expanded(sweep + kContactMargin),
                  [this](uint32_t id) { candidates_.push_back(id); });
      for (uint32_t id : candidates_) {
        const Proxy& other = proxies_[id];
        Collider* oc = other.collider;
        if (oc->isTrigger || oc->body_ == &body) continue;
        Rigidbody* ob = oc->body_;
        float margin = sweep + kContactMargin;
        if (ob && !ob->kinematic_) {
          if (ob->processed_) continue;  // that body already made this pair
          // A body that is merely resting leaves the sleeper alone and leans on it as on fixed
          // ground. A moving one wakes it, and Activate appends it to active_, so its own contacts
          // are found later in this same loop.
          if (ob->sleeping_ && moving) {
            ob->WakeUp();
            Activate(*ob, dt);
          }
          const SolverBody& os = solverBodies_[ob->solverIndex_];
          margin += (glm::length(os.velocity) + glm::length(os.angularVelocity) * ob->boundingRadius_) * dt;
        } else if (ob) {
          const SolverBody& os = solverBodies_[ob->solverIndex_];
          margin += (glm::length(os.velocity) + glm::length(os.angularVelocity) * ob->boundingRadius_) * dt;
        }
        AddPairContacts(body, mine, other, margin);
      }
    }
    // A body's contacts form one unbroken run, because it is finished before the next begins.
    // StoreImpulses depends on that range.
    body.contactsEnd_ = static_cast<uint32_t>(contacts_.size());
  }
}

void PhysicsWorld::StoreImpulses() {
  for (Rigidbody* body : active_) {
    body->impulses_.clear();
    for (uint32_t i = body->contactsBegin_; i < body->contactsEnd_; ++i) {
      const SolverContact& c = contacts_[i];
      // Kept on the body that made the pair, where AddPairContacts looks next step. Contacts that
      // pushed nothing, such as gaps that did not close, have nothing worth keeping.
      if (c.normalImpulse > 0) body->impulses_.push_back({c.key, c.normalImpulse, c.tangentImpulse});
    }
  }
}

void PhysicsWorld::MoveBodies(float dt) {
  for (Rigidbody* body : bodies_) {
    const SolverBody& s = solverBodies_[body->solverIndex_];
    bool moved = false;
    if (body->kinematic_) {
      // Set to the target itself rather than integrated, so rounding in the derived velocity does
      // not build up.
      if (body->hasMoveTarget_) body->pose_ = body->moveTarget_;
      if (body->hasRotationTarget_) body->orientation_ = body->rotationTarget_;
      moved = body->hasMoveTarget_ || body->hasRotationTarget_;
      body->hasMoveTarget_ = body->hasRotationTarget_ = false;
    } else if (body->stepping_) {
      Vec3 w = s.angularVelocity;
      float speed = glm::length(w);
      if (speed > kMaxAngularSpeed) w *= kMaxAngularSpeed / speed;
      body->velocity_ = s.velocity;
      body->angularVelocity_ = LockVector(w, *body);
      // The push velocity moves the body out of overlap but is left out of velocity_, so it does
      // not carry into the next step as speed.
      Vec3 com = s.centerOfMass + (s.velocity + s.pushVelocity) * dt;
      Vec3 spin = LockVector(w + s.pushAngular, *body);
      Quat q = body->orientation_;
      // First-order quaternion step: add half of dt times spin times q, then normalize, because
      // the sum is slightly longer than unit length.
      q = glm::normalize(q + (Quat(0, spin.x, spin.y, spin.z) * q) * (0.5f * dt));
      body->orientation_ = q;
      // The body turns about its centre of mass, so the transform's origin is worked back from the
      // new centre and the new orientation.
      body->pose_ = com - q * body->localCenterOfMass_;
      moved = true;
    }
    if (moved) WriteTransform(*body);
  }
}

void PhysicsWorld::UpdateSleep(float dt) {
  for (Rigidbody* body : active_) {
    if (body->sleeping_ || body->kinematic_) continue;
    bool calm = glm::dot(body->velocity_, body->velocity_) < kSleepSpeed * kSleepSpeed &&
                glm::dot(body->angularVelocity_, body->angularVelocity_) < kSleepAngularSpeed * kSleepAngularSpeed;
    // One step above either speed limit starts the count afresh. At dt 0.02 a body needs about 25
    // calm steps in a row to fall asleep.
    body->sleepTimer_ = calm ? body->sleepTimer_ + dt : 0;
    if (body->sleepTimer_ >= kTimeToSleep) body->Sleep();
  }
}

void PhysicsWorld::FixedStep(float dt) {
  // Written this way round to turn away NaN as well as zero and negative steps; PrepareBodies
  // divides by dt.
  if (!(dt > 0)) return;
  SyncTransforms();
  PrepareBodies(dt);
  FindBodyContacts(dt);
  SolveContacts(solverBodies_, contacts_, dt, solver);
  StoreImpulses();
  MoveBodies(dt);
  UpdateSleep(dt);
  // Kept last because it runs handlers, which may add or remove bodies and colliders; the solver
  // slots and the contact ranges are no longer used in this step by then.
  UpdateTriggers();
}

// ---- triggers ----------------------------------------------------------------------------

// A body that slept through the last step, in a world where nothing else that it could
// touch changed, keeps its trigger pairs without a query.
void PhysicsWorld::UpdateTriggers() {
  bool reuse = !triggerWorldChanged_;
  // Cleared before any handler runs, so changes made by handlers count towards the next step.
  triggerWorldChanged_ = false;
  for (Rigidbody* body : bodies_) body->queriesTriggers_ = !(reuse && body->sleeping_ && body->sleptBefore_);
  triggers_.Begin();
  // Keeps an old pair when neither side will query this step; otherwise the querying side finds it
  // again if it still holds. The collider pointers are followed unchecked, which relies on Remove
  // telling triggers_ to forget a collider before its slot empties.
  triggers_.Carry([this](const TriggerPair& p) {
    Rigidbody* a = proxies_[p.proxyA].collider->body_;
    Rigidbody* b = proxies_[p.proxyB].collider->body_;
    bool quietA = !a || !a->queriesTriggers_, quietB = !b || !b->queriesTriggers_;
    return quietA && quietB;
  });
  for (Rigidbody* body : bodies_) {
    if (!body->queriesTriggers_) continue;
    for (Collider* c : body->colliders_) {
      const Proxy& mine = proxies_[c->proxy_];
      candidates_.clear();
      grid_.Query(mine.shape.bounds(), [this](uint32_t id) { candidates_.push_back(id); });
      for (uint32_t id : candidates_) {
        const Proxy& other = proxies_[id];
        Collider* oc = other.collider;
        if (!c->isTrigger && !oc->isTrigger) continue;
        if (oc->body_ == body) continue;
        // When both bodies query, the pair is added from the lower uid: of 3 and 7, it is listed
        // while visiting 3 and skipped while visiting 7. A static or quiet partner does no query,
        // so the pair is listed from here.
        if (oc->body_ && oc->body_->queriesTriggers_ && other.uid < mine.uid) continue;  // listed from there
        if (Overlaps(mine.shape, other.shape)) triggers_.Add(mine.uid, c->proxy_, other.uid, id);
      }
    }
  }
  for (Rigidbody* body : bodies_) body->sleptBefore_ = body->sleeping_;
  triggers_.Finish(entered_, left_);
  // Entries are checked against the previous pairs and exits against the current ones. If a body's
  // second collider touches a volume its first was already in, nothing is reported.
  KeepFirstPairPerBody(entered_, triggers_.lastPairs());
  KeepFirstPairPerBody(left_, triggers_.pairs());
  // Handlers may switch colliders off or on: work from copies and check each pair.
  std::vector<TriggerPair> left = left_, entered = entered_;
  for (const TriggerPair& p : left) Report(p, false);
  for (const TriggerPair& p : entered) Report(p, true);
}

// A volume meets bodies, not their colliders: a body whose capsule and sphere both
// touch a station enters it once, and leaves when the last of them is out.
uint64_t PhysicsWorld::ContactGroup(const TriggerPair& pair) const {
  auto group = [this](uint32_t proxy, uint32_t uid) -> uint64_t {
    const Collider* c = proxies_[proxy].collider;
    if (c && c->body_) return reinterpret_cast<uintptr_t>(c->body_);
    // The top bit keeps uids of colliders without a body apart from the body addresses used above.
    return (uint64_t{1} << 63) | uid;
  };
  uint64_t a = group(pair.proxyA, pair.uidA), b = group(pair.proxyB, pair.uidB);
  // Puts the smaller id first, so a pair gives the same value whichever side was listed as A.
  return a < b ? a * 0x9E3779B97F4A7C15ull ^ b : b * 0x9E3779B97F4A7C15ull ^ a;
}

void PhysicsWorld::KeepFirstPairPerBody(std::vector<TriggerPair>& changed, const std::vector<TriggerPair>& others) {
  if (changed.empty()) return;
  std::unordered_set<uint64_t> taken;
  for (const TriggerPair& p : others) taken.insert(ContactGroup(p));
  // The insert fails for a group already taken, either by a pair in others or by an earlier one in
  // this list, so one change per group survives.
  std::erase_if(changed, [&](const TriggerPair& p) { return !taken.insert(ContactGroup(p)).second; });
}

// False for an emptied slot and for one given to a new collider: a pair recorded with uid 9 no
// longer matches once the slot holds uid 12.
bool PhysicsWorld::Valid(uint32_t proxy, uint32_t uid) const {
  return proxy < proxies_.size() && proxies_[proxy].collider && proxies_[proxy].uid == uid;
}

void PhysicsWorld::Report(const TriggerPair& pair, bool entered) {
  auto tell = [&](uint32_t proxy, uint32_t uid, uint32_t otherProxy, uint32_t otherUid) {
    if (!Valid(proxy, uid) || !Valid(otherProxy, otherUid)) return;
    Collider& self = *proxies_[proxy].collider;
    Collider& other = *proxies_[otherProxy].collider;
    GameObject* objects[2] = {&self.gameObject(), nullptr};
    // A collider on a child object also reports to the object that holds its body. When they are
    // the same object it is told once.
    if (Rigidbody* b = self.attachedRigidbody(); b && &b->gameObject() != objects[0]) objects[1] = &b->gameObject();
    for (GameObject* o : objects) {
      if (!o) continue;
      for (size_t i = 0; i < o->components().size(); ++i) {
        // Checked before each call, since the handler just run may have switched off either
        // collider. The loop goes by index and reads the size again because handlers may add
        // components too.
        if (!Valid(proxy, uid) || !Valid(otherProxy, otherUid)) return;
        Component* c = o->components()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        if (entered)
          c->OnTriggerEnter(other);
        else
          c->OnTriggerExit(other);
      }
    }
  };
  tell(pair.proxyA, pair.uidA, pair.proxyB, pair.uidB);
  tell(pair.proxyB, pair.uidB, pair.proxyA, pair.uidA);
}

// ---- queries -------------------------------------------------------------------------------

template <class F>
void PhysicsWorld::VisitSphere(Vec3 center, float radius, bool includeTriggers, F&& visit) {
  if (!IsFinite(center) || !std::isfinite(radius) || radius < 0) {
    engine_.log().Error("OverlapSphere: refused a centre or radius that is not a finite number");
    return;
  }
  EnsureSynced();
  Shape probe = Shape::Sphere(center, radius);
  inQuery_ = true;
  grid_.Query(probe.bounds(), [&](uint32_t id) {
    Proxy& p = proxies_[id];
    if (!includeTriggers && p.collider->isTrigger) return;
    // The grid found this id by its filed bounds; the shape is brought up to date before the exact
    // test, with the grid change put off until the walk ends.
    if (IsStale(p)) Rebuild(id, true);
    if (Overlaps(probe, p.shape)) visit(p.collider);
  });
  inQuery_ = false;
  // Must follow the reset of inQuery_, or WakeBodiesIn would return early and the moved solids
  // would wake nobody.
  if (!pendingMoves_.empty()) FlushPendingMoves();
}

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::span<Collider*> results, bool includeTriggers) {
  int count = 0;
  VisitSphere(center, radius, includeTriggers, [&](Collider* c) {
    // Hits beyond the span's size are dropped, so the result is the number written, not the number
    // found.
    if (count < static_cast<int>(results.size())) results[count++] = c;
  });
  return count;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, bool includeTriggers) {
  std::vector<Collider*> out;
  VisitSphere(center, radius, includeTriggers, [&](Collider* c) { out.push_back(c); });
  return out;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, bool includeTriggers) {
  float length = glm::length(direction);
  if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance)) {
    engine_.log().Error("Raycast: refused an origin, direction or distance that is not a number");
    return false;
  }
  // A zero direction cannot be normalized and counts as a miss. An infinite maxDistance is
  // accepted, and hit is left untouched when nothing is found.
  if (!(length > 0) || maxDistance < 0) return false;
  EnsureSynced();
  Vec3 dir = direction / length;
  bool found = false;
  float best = maxDistance;
  inQuery_ = true;
  grid_.Raycast(origin, dir, maxDistance, [&](uint32_t id) {
    Proxy& p = proxies_[id];
    if (!includeTriggers && p.collider->isTrigger) return best;
    if (IsStale(p)) Rebuild(id, true);
    float t;
    Vec3 n;
    // The first hit is accepted even at exactly maxDistance; later ones must be strictly nearer,
    // so a tie keeps the collider met first. Returning best lets the grid skip cells beyond it.
    if (RaycastShape(p.shape, origin, dir, best, t, n) && (!found || t < best)) {
      found = true;
      best = t;
      hit.collider = p.collider;
      hit.distance = t;
      hit.point = origin + dir * t;
      hit.normal = n;
    }
    return best;
  });
  inQuery_ = false;
  if (!pendingMoves_.empty()) FlushPendingMoves();
  return found;
}

}  // namespace eng
