// Small shared operations on geometry and counters, used across the game. Stateless.
#pragma once
#include <string_view>

#include "engine/core/Math.h"

namespace eng {
class Random;
class Transform;
}  // namespace eng

namespace game {

struct Utilities {
  // Whether point lies strictly inside the ground rectangle spanned by the two corners
  // (y ignored). Corners in the wrong order log an error naming caller; the answer is
  // then always false.
  static bool InsideRectangle(const eng::Transform& pointTrans, const eng::Transform& startTrans,
                              const eng::Transform& endTrans, std::string_view caller);
  // How many pieces to move per unload step; target must be positive.
  static int GetUnloadSteps(int totalLevels, int target);
  // The step by which a displayed counter moves towards its value; at least 1.
  static int Plus(int diff);
  // A random offset in [-range, range], more often near 0 than near the ends.
  static float Ran(eng::Random& random, float range);
  // The tumble of a thing sent flying: degrees per second about x, y and z, each in
  // [-300, 300], drawn in that order.
  static eng::Vec3 RandomSpin(eng::Random& random);
  // Turns start part of the way towards target, by the frame time times speed.
  static void SmoothLookat(eng::Transform& start, eng::Vec3 target, float speed);
  // The point of the segment from start to end nearest to pnt.
  static eng::Vec3 NearestPointOnFiniteLine(eng::Vec3 start, eng::Vec3 end, eng::Vec3 pnt);
};

}  // namespace game
