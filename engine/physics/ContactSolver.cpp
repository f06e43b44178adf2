/*
 * Solves contacts by passing over them repeatedly, each pass correcting the velocities left by the
 * one before. Prepare works out the rows and applies last step's impulses, SolveVelocity handles
 * friction and the normal, SolvePush builds the separate push velocities, and Finish packs the
 * tangent impulses for the next step. Impulses are accumulated per contact and the totals are
 * clamped, so a later pass can take back part of an earlier one.
 */
#include "engine/physics/ContactSolver.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
void TangentBasis(Vec3 n, Vec3& t1, Vec3& t2) {
  // A unit normal with |x| up to 1/sqrt(3) has at least 2/3 of its squared length in y and z, so
  // neither choice gives a zero vector to normalize.
  t1 = std::fabs(n.x) > 0.57735f ? Vec3(n.y, -n.x, 0) : Vec3(0, n.z, -n.y);
  t1 = glm::normalize(t1);
  t2 = glm::cross(n, t1);
}

SolverRow MakeRow(const SolverBody& a, const SolverBody& b, Vec3 ra, Vec3 rb, Vec3 direction) {
  SolverRow r;
  r.direction = direction;
  r.angularA = glm::cross(ra, direction);
  r.angularB = glm::cross(rb, direction);
  r.spinA = a.inverseInertia * r.angularA;
  if (b.inverseMass > 0) r.spinB = b.inverseInertia * r.angularB;  // fixed bodies have none
  // k is the speed change one unit of impulse makes at the contact. Two bodies of mass 2 hit
  // through their centres give 0.5 + 0.5 = 1, so the row's mass is 1.
  float k = a.inverseMass + b.inverseMass + glm::dot(r.angularA, r.spinA) + glm::dot(r.angularB, r.spinB);
  r.mass = k > 0 ? 1.0f / k : 0.0f;
  return r;
}

float RowSpeed(const SolverBody& a, const SolverBody& b, const SolverRow& r) {
  return glm::dot(a.velocity - b.velocity, r.direction) + glm::dot(a.angularVelocity, r.angularA) -
         glm::dot(b.angularVelocity, r.angularB);
}

// Fixed bodies (the world, kinematic and sleeping ones) are never written: most
// contacts share the world, and writing it would chain every contact to the last.
void ApplyRow(SolverBody& a, SolverBody& b, const SolverRow& r, float impulse) {
  a.velocity += r.direction * (impulse * a.inverseMass);
  a.angularVelocity += r.spinA * impulse;
  if (b.inverseMass > 0) {
    b.velocity -= r.direction * (impulse * b.inverseMass);
    b.angularVelocity -= r.spinB * impulse;
  }
}

void Prepare(std::vector<SolverBody>& bodies, SolverContact& c) {
  SolverBody& a = bodies[c.a];
  SolverBody& b = bodies[c.b];
  Vec3 ra = c.point - a.centerOfMass, rb = c.point - b.centerOfMass;
  Vec3 t1, t2;
  TangentBasis(c.normal, t1, t2);
  c.rows[0] = MakeRow(a, b, ra, rb, c.normal);
  c.rows[1] = MakeRow(a, b, ra, rb, t1);
  c.rows[2] = MakeRow(a, b, ra, rb, t2);
  c.pushImpulse = 0;
  // Warm start with last step's impulses, re-projected on today's tangents.
  c.tangentImpulse1 = glm::dot(c.tangentImpulse, t1);
  c.tangentImpulse2 = glm::dot(c.tangentImpulse, t2);
  ApplyRow(a, b, c.rows[0], c.normalImpulse);
  ApplyRow(a, b, c.rows[1], c.tangentImpulse1);
  ApplyRow(a, b, c.rows[2], c.tangentImpulse2);
}

void SolveVelocity(std::vector<SolverBody>& bodies, SolverContact& c, float inverseDt) {
  SolverBody& a = bodies[c.a];
  SolverBody& b = bodies[c.b];
  // Friction first, bounded by the normal impulse of the last pass.
  float limit = c.friction * c.normalImpulse;
  float old1 = c.tangentImpulse1, old2 = c.tangentImpulse2;
  float new1 = old1 - RowSpeed(a, b, c.rows[1]) * c.rows[1].mass;
  float new2 = old2 - RowSpeed(a, b, c.rows[2]) * c.rows[2].mass;
  float len2 = new1 * new1 + new2 * new2;
  // Both tangents are scaled together, which bounds friction by a circle. With limit 6, impulses 6
  // and 8 have length 10 and become 3.6 and 4.8. Two zero impulses never reach the division.
  if (len2 > limit * limit) {
    float scale = limit / std::sqrt(len2);
    new1 *= scale;
    new2 *= scale;
  }
  c.tangentImpulse1 = new1;
  c.tangentImpulse2 = new2;
  ApplyRow(a, b, c.rows[1], new1 - old1);
  ApplyRow(a, b, c.rows[2], new2 - old2);

  // Normal: a gap may close within the step, no more.
  float target = c.separation > 0 ? -c.separation * inverseDt : 0.0f;
  // A gap of 0.02 in a step of 0.02 s gives a target of -1: the bodies may approach at 1 unit per
  // second.
  float lambda = (target - RowSpeed(a, b, c.rows[0])) * c.rows[0].mass;
  // lambda may be negative, but the total may not, since a contact can push and never pull.
  float next = std::max(c.normalImpulse + lambda, 0.0f);
  ApplyRow(a, b, c.rows[0], next - c.normalImpulse);
  c.normalImpulse = next;
}

void SolvePush(std::vector<SolverBody>& bodies, SolverContact& c, float inverseDt, const SolverSettings& s) {
  if (c.separation >= -s.slop) return;
  SolverBody& a = bodies[c.a];
  SolverBody& b = bodies[c.b];
  const SolverRow& r = c.rows[0];
  float speed = glm::dot(a.pushVelocity - b.pushVelocity, r.direction) + glm::dot(a.pushAngular, r.angularA) -
                glm::dot(b.pushAngular, r.angularB);
  // With the default settings, an overlap of 0.055 at 50 steps per second gives 0.2 * 0.05 * 50 =
  // 0.5 units per second.
  float target = std::min(s.pushFactor * (-c.separation - s.slop) * inverseDt, s.maxPushSpeed);
  float next = std::max(c.pushImpulse + (target - speed) * r.mass, 0.0f);
  float lambda = next - c.pushImpulse;
  c.pushImpulse = next;
  a.pushVelocity += r.direction * (lambda * a.inverseMass);
  a.pushAngular += r.spinA * lambda;
  if (b.inverseMass > 0) {
    b.pushVelocity -= r.direction * (lambda * b.inverseMass);
    b.pushAngular -= r.spinB * lambda;
  }
}

void Finish(SolverContact& c) {
  // Kept as a world vector because the tangents are rebuilt from the normal each step.
  c.tangentImpulse = c.rows[1].direction * c.tangentImpulse1 + c.rows[2].direction * c.tangentImpulse2;
}

// Contacts come grouped by body. Visiting the first contact of every body, then the
// second of every body and so on lets the processor overlap bodies instead of waiting
// on each body's previous contact.
void InterleaveByBody(const std::vector<SolverContact>& contacts, std::vector<uint32_t>& order) {
  std::vector<uint32_t> rank(contacts.size());
  uint32_t ranks = 0;
  for (size_t i = 0; i < contacts.size(); ++i) {
    // The rank counts a contact's place within its run of equal a, so it relies on each body's
    // contacts being adjacent. Bodies 1, 1, 2 get ranks 0, 1, 0.
    rank[i] = i > 0 && contacts[i].a == contacts[i - 1].a ? rank[i - 1] + 1 : 0;
    ranks = std::max(ranks, rank[i] + 1);
  }
  std::vector<uint32_t> start(ranks + 1, 0);
  for (uint32_t r : rank) ++start[r + 1];
  // Running totals turn the counts per rank into first positions: for those ranks start is 0, 2, 3
  // and order comes out as 0, 2, 1.
  for (uint32_t r = 0; r < ranks; ++r) start[r + 1] += start[r];
  order.resize(contacts.size());
  for (size_t i = 0; i < contacts.size(); ++i) order[start[rank[i]]++] = static_cast<uint32_t>(i);
}
}  // namespace

void SolveContacts(std::vector<SolverBody>& bodies, std::vector<SolverContact>& contacts, float dt,
                   const SolverSettings& settings) {
  if (contacts.empty() || dt <= 0) return;
  float inverseDt = 1.0f / dt;
  for (auto& c : contacts) Prepare(bodies, c);
  std::vector<uint32_t> order;
  InterleaveByBody(contacts, order);
  for (int i = 0; i < settings.velocityIterations; ++i)
    for (uint32_t k : order) SolveVelocity(bodies, contacts[k], inverseDt);
  for (int i = 0; i < settings.positionIterations; ++i)
    for (uint32_t k : order) SolvePush(bodies, contacts[k], inverseDt, settings);
  for (auto& c : contacts) Finish(c);
}

}  // namespace eng
