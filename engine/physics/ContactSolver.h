// Sequential-impulse contact solver with friction, warm starting and speculative
// contacts (a gap closing within the step is allowed to close exactly, so fast bodies do
// not tunnel). Overlap is pushed out by a separate pseudo-velocity that moves positions
// only, so resolving it adds no bounce.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct SolverBody {
  Vec3 velocity{0};
  Vec3 angularVelocity{0};
  Vec3 pushVelocity{0};  // position correction only
  Vec3 pushAngular{0};
  Vec3 centerOfMass{0};
  float inverseMass = 0;
  glm::mat3 inverseInertia{0};  // world space; zero rows for locked axes
};

// One direction of a contact (the normal or a tangent), with its angular terms worked
// out once per step so the iterations are plain vector arithmetic.
struct SolverRow {
  Vec3 direction{0};
  Vec3 angularA{0}, angularB{0};  // ra x direction, rb x direction
  Vec3 spinA{0}, spinB{0};        // the inverse inertias applied to those
  float mass = 0;                 // effective mass along the row
};

struct SolverContact {
  int a = 0;  // body indices; a fixed body has inverse mass 0
  int b = 0;
  Vec3 normal{0, 1, 0};  // from b towards a
  Vec3 point{0};
  float separation = 0;
  float friction = 0.6f;
  uint64_t key = 0;  // identifies the contact across steps, for warm starting
  float normalImpulse = 0;
  Vec3 tangentImpulse{0};  // world space
  // Filled by the solver.
  SolverRow rows[3];  // normal, tangent, tangent
  float tangentImpulse1 = 0, tangentImpulse2 = 0, pushImpulse = 0;
};

struct SolverSettings {
  int velocityIterations = 4;
  int positionIterations = 3;
  float slop = 0.005f;        // overlap left alone, so resting contacts stay put
  float pushFactor = 0.2f;    // share of the overlap removed per step
  float maxPushSpeed = 3.0f;  // units per second, so deep overlaps part gently
};

void SolveContacts(std::vector<SolverBody>& bodies, std::vector<SolverContact>& contacts, float dt,
                   const SolverSettings& settings);

}  // namespace eng
