#include "engine/physics/ContactSolver.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
void TangentBasis(Vec3 n, Vec3& t1, Vec3& t2) {
  t1 = std::fabs(n.x) > 0.57735f ? Vec3(n.y, -n.x, 0) : Vec3(0, n.z, -n.y);
  t1 = glm::normalize(t1);
  t2 = glm::cross(n, t1);
}

float EffectiveMass(const SolverBody& a, const SolverBody& b, Vec3 ra, Vec3 rb, Vec3 dir) {
  Vec3 ca = glm::cross(ra, dir), cb = glm::cross(rb, dir);
  float k = a.inverseMass + b.inverseMass + glm::dot(ca, a.inverseInertia * ca) + glm::dot(cb, b.inverseInertia * cb);
  return k > 0 ? 1.0f / k : 0.0f;
}

void ApplyImpulse(SolverBody& a, SolverBody& b, Vec3 ra, Vec3 rb, Vec3 impulse) {
  a.velocity += impulse * a.inverseMass;
  a.angularVelocity += a.inverseInertia * glm::cross(ra, impulse);
  b.velocity -= impulse * b.inverseMass;
  b.angularVelocity -= b.inverseInertia * glm::cross(rb, impulse);
}

Vec3 RelativeVelocity(const SolverBody& a, const SolverBody& b, Vec3 ra, Vec3 rb) {
  return a.velocity + glm::cross(a.angularVelocity, ra) - b.velocity - glm::cross(b.angularVelocity, rb);
}

void Prepare(std::vector<SolverBody>& bodies, SolverContact& c) {
  SolverBody& a = bodies[c.a];
  SolverBody& b = bodies[c.b];
  c.ra = c.point - a.centerOfMass;
  c.rb = c.point - b.centerOfMass;
  TangentBasis(c.normal, c.tangent1, c.tangent2);
  c.normalMass = EffectiveMass(a, b, c.ra, c.rb, c.normal);
  c.tangentMass1 = EffectiveMass(a, b, c.ra, c.rb, c.tangent1);
  c.tangentMass2 = EffectiveMass(a, b, c.ra, c.rb, c.tangent2);
  c.pushImpulse = 0;
  // Warm start with last step's impulses, re-projected on today's tangents.
  Vec3 t = c.tangentImpulse;
  c.tangentImpulse = c.tangent1 * glm::dot(t, c.tangent1) + c.tangent2 * glm::dot(t, c.tangent2);
  ApplyImpulse(a, b, c.ra, c.rb, c.normal * c.normalImpulse + c.tangentImpulse);
}

void SolveVelocity(std::vector<SolverBody>& bodies, SolverContact& c, float inverseDt) {
  SolverBody& a = bodies[c.a];
  SolverBody& b = bodies[c.b];
  // Friction first, bounded by the normal impulse of the last pass.
  Vec3 v = RelativeVelocity(a, b, c.ra, c.rb);
  float limit = c.friction * c.normalImpulse;
  Vec3 old = c.tangentImpulse;
  Vec3 add = -c.tangent1 * (glm::dot(v, c.tangent1) * c.tangentMass1) - c.tangent2 * (glm::dot(v, c.tangent2) * c.tangentMass2);
  Vec3 total = old + add;
  float len = glm::length(total);
  if (len > limit) total *= limit / len;
  c.tangentImpulse = total;
  ApplyImpulse(a, b, c.ra, c.rb, total - old);

  // Normal: a gap may close within the step, no more.
  v = RelativeVelocity(a, b, c.ra, c.rb);
  float vn = glm::dot(v, c.normal);
  float target = c.separation > 0 ? -c.separation * inverseDt : 0.0f;
  float lambda = (target - vn) * c.normalMass;
  float next = std::max(c.normalImpulse + lambda, 0.0f);
  lambda = next - c.normalImpulse;
  c.normalImpulse = next;
  ApplyImpulse(a, b, c.ra, c.rb, c.normal * lambda);
}

void SolvePush(std::vector<SolverBody>& bodies, SolverContact& c, float inverseDt, const SolverSettings& s) {
  if (c.separation >= -s.slop) return;
  SolverBody& a = bodies[c.a];
  SolverBody& b = bodies[c.b];
  Vec3 v = a.pushVelocity + glm::cross(a.pushAngular, c.ra) - b.pushVelocity - glm::cross(b.pushAngular, c.rb);
  float target = std::min(s.pushFactor * (-c.separation - s.slop) * inverseDt, s.maxPushSpeed);
  float lambda = (target - glm::dot(v, c.normal)) * c.normalMass;
  float next = std::max(c.pushImpulse + lambda, 0.0f);
  lambda = next - c.pushImpulse;
  c.pushImpulse = next;
  Vec3 p = c.normal * lambda;
  a.pushVelocity += p * a.inverseMass;
  a.pushAngular += a.inverseInertia * glm::cross(c.ra, p);
  b.pushVelocity -= p * b.inverseMass;
  b.pushAngular -= b.inverseInertia * glm::cross(c.rb, p);
}
}  // namespace

void SolveContacts(std::vector<SolverBody>& bodies, std::vector<SolverContact>& contacts, float dt,
                   const SolverSettings& settings) {
  if (contacts.empty() || dt <= 0) return;
  float inverseDt = 1.0f / dt;
  for (auto& c : contacts) Prepare(bodies, c);
  for (int i = 0; i < settings.velocityIterations; ++i)
    for (auto& c : contacts) SolveVelocity(bodies, c, inverseDt);
  for (int i = 0; i < settings.positionIterations; ++i)
    for (auto& c : contacts) SolvePush(bodies, c, inverseDt, settings);
}

}  // namespace eng
