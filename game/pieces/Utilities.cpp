/*
 * Stateless helpers for ground tests, counter steps, random offsets and turning; randomness and
 * frame time come from the objects passed in.
 */
#include "game/pieces/Utilities.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"

namespace game {

bool Utilities::InsideRectangle(const eng::Transform& pointTrans, const eng::Transform& startTrans,
                                const eng::Transform& endTrans, std::string_view caller) {
  eng::Vec3 p = pointTrans.position();
  eng::Vec3 s = startTrans.position();
  eng::Vec3 e = endTrans.position();
  if (s.x > e.x || s.z > e.z)
    pointTrans.gameObject().engine().log().Error("Start and end point not in correct position " + std::string(caller));
  return p.x > s.x && p.x < e.x && p.z > s.z && p.z < e.z;
}

int Utilities::GetUnloadSteps(int totalLevels, int target) {
  // The fraction is dropped: 25 over 10 gives 2, and a total below target gives 0.
  return static_cast<int>(static_cast<float>(totalLevels) / static_cast<float>(target));
}

int Utilities::Plus(int diff) {
  // The sign is lost, so the caller picks the direction: -47 gives 4, and 19 gives 1.
  int a = std::abs(diff);
  return a <= 10 ? 1 : a / 10;
}

float Utilities::Ran(eng::Random& random, float range) {
  float a = random.Value();
  float b = random.Value();
  // Both ends of the interval are random themselves, which gathers the results near 0.
  return random.Range(-a, b) * range;
}

eng::Vec3 Utilities::RandomSpin(eng::Random& random) {
  constexpr float kMost = 300;
  return {random.Range(-kMost, kMost), random.Range(-kMost, kMost), random.Range(-kMost, kMost)};
}

void Utilities::SmoothLookat(eng::Transform& start, eng::Vec3 target, float speed) {
  float dt = start.gameObject().engine().time().deltaTime;
  eng::Quat look = eng::LookRotation(target - start.position(), eng::vec3::Up);
  // Covers a share of the remaining turn, so it slows as it nears: 0.02 s at speed 5 is a tenth.
  start.SetRotation(eng::Slerp(start.rotation(), look, dt * speed));
}

eng::Vec3 Utilities::NearestPointOnFiniteLine(eng::Vec3 start, eng::Vec3 end, eng::Vec3 pnt) {
  eng::Vec3 d = end - start;
  float length = glm::length(d);
  if (length <= 0) return start;  // a point has no direction to project on
  eng::Vec3 u = d / length;
  // Keeps the foot of the perpendicular on the segment: from x = 0 to 10, a point at x = 12 gives
  // 10, the end.
  float t = std::clamp(glm::dot(pnt - start, u), 0.0f, length);
  return start + u * t;
}

}  // namespace game
