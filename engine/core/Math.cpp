/*
 * Implements the interpolation, vector and rotation helpers as free functions without shared
 * state. Clamped forms limit their factor and pass it on to the unclamped ones where those exist.
 * The rotation helpers build on each other: Euler on AngleAxis, LookRotation on FromToRotation for
 * its degenerate case, and RotateTowards on Angle and SlerpUnclamped. Degenerate input such as a
 * zero direction is mostly caught by an explicit test before a division or a cross product needs
 * it.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace eng {

float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
// An empty range gives 0 instead of dividing by zero.
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * Clamp01(t); }
Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
Color Lerp(const Color& a, const Color& b, float t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Quat SlerpUnclamped(const Quat& a, const Quat& b, float t) {
  // b and -b are the same rotation; taking the one on a's side makes the blend follow the shorter
  // arc.
  Quat bb = glm::dot(a, b) < 0 ? -b : b;
  return glm::normalize(glm::slerp(a, bb, t));
}
Quat Slerp(const Quat& a, const Quat& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  Vec3 d = target - current;
  float len = glm::length(d);
  if (len <= maxDelta || len == 0.0f) return maxDelta >= 0 || len == 0.0f ? target : current - d / len * -maxDelta;
  return current + d / len * maxDelta;
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  // The cubic 3t² - 2t³ has zero slope at both ends. At t = 0.25 it gives 0.15625, so from 0 to 10
  // the result is 1.5625.
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

bool Approximately(Vec3 a, Vec3 b) {
  Vec3 d = a - b;
  return glm::dot(d, d) < 1e-10f;
}
bool Approximately(float a, float b) {
  // The tolerance grows with the larger value, with a floor of 1e-7 for values near zero. Around
  // 1000 it is about 0.001.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-7f);
}

// Vectors no longer than 1e-5 become zero, which FromToRotation and LookRotation test for
// afterwards.
Vec3 Normalized(Vec3 v) {
  float len = glm::length(v);
  return len > 1e-5f ? v / len : Vec3(0);
}
Vec2 ClampMagnitude(Vec2 v, float maxLength) {
  float len = glm::length(v);
  return len > maxLength && len > 0 ? v * (maxLength / len) : v;
}
Vec3 ClampMagnitude(Vec3 v, float maxLength) {
  float len = glm::length(v);
  return len > maxLength && len > 0 ? v * (maxLength / len) : v;
}
float Distance(Vec3 a, Vec3 b) { return glm::length(a - b); }

Quat AngleAxis(float degrees, Vec3 axis) { return glm::angleAxis(degrees * kDeg2Rad, Normalized(axis)); }

Quat Euler(float x, float y, float z) {
  return AngleAxis(y, vec3::Up) * AngleAxis(x, vec3::Right) * AngleAxis(z, vec3::Forward);
}
Quat Euler(Vec3 d) { return Euler(d.x, d.y, d.z); }

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  // fmod keeps the sign, so -90 becomes 270. A tiny negative angle can round to 360 here, which
  // the next line turns into 0.
  if (r < 0) r += 360.0f;
  if (r >= 359.9999f) r = 0.0f;
  return r;
}

Vec3 EulerAngles(const Quat& qIn) {
  // Inverse of Ry * Rx * Rz.
  Mat4 m = glm::mat4_cast(glm::normalize(qIn));
  // m[col][row]
  float sx = -m[2][1];
  // Rounding can push the sine slightly past 1, where asin would return NaN.
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // With x at ±90 degrees, y and z turn about the same axis, so only their combination is known.
    // All of it goes to y, and z is 0.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat FromToRotation(Vec3 from, Vec3 to) {
  Vec3 f = Normalized(from), t = Normalized(to);
  if (glm::length(f) == 0 || glm::length(t) == 0) return Identity();
  float d = glm::dot(f, t);
  if (d > 0.999999f) return Identity();
  if (d < -0.999999f) {
    // Opposite directions have no unique axis, so any perpendicular one serves. Up replaces Right
    // when f lies along Right.
    Vec3 axis = glm::cross(vec3::Right, f);
    if (glm::length(axis) < 1e-4f) axis = glm::cross(vec3::Up, f);
    return glm::angleAxis(glm::pi<float>(), Normalized(axis));
  }
  Vec3 c = glm::cross(f, t);
  // Normalizing (1 + cos, cross product) halves the angle without trigonometry: at 90 degrees it
  // is (1, unit axis), which becomes a 45 degree half-angle.
  return glm::normalize(Quat(1 + d, c.x, c.y, c.z));
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = Normalized(forward);
  if (glm::length(f) == 0) return Identity();
  Vec3 r = glm::cross(up, f);
  // With up parallel to forward there is no sideways direction to derive, so the shortest turn
  // from +z is used.
  if (glm::length(r) < 1e-5f) return FromToRotation(vec3::Forward, f);
  r = Normalized(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

float Angle(const Quat& a, const Quat& b) {
  // The absolute value treats a quaternion and its negative as the same rotation.
  float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // With 90 degrees to go and a limit of 30, the factor is 1/3; the minimum prevents overshooting.
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

float DeltaAngle(float current, float target) {
  float d = std::fmod(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  // Going from 350 to 10 gives -340 and then 20, the short way round.
  if (d < -180.0f) d += 360.0f;
  return d;
}

}  // namespace eng
