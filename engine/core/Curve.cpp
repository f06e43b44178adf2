/*
 * Keeps a curve's keys in time order and blends between the two keys around a given time. The
 * constructor's stable sort and AddKey's insertion both hold that order, which Evaluate's binary
 * search depends on.
 */
#include "engine/core/Curve.h"

#include <algorithm>

namespace eng {

Curve::Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::Constant(float v) { return Curve({{0, v, 0, 0}}); }

void Curve::AddKey(CurveKey key) {
  auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time, [](float t, auto& k) { return t < k.time; });
  keys_.insert(it, key);
}

float Curve::Evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // Finds the first key later than t: with keys at 0, 1 and 3, t = 2 gives k0 at 1, k1 at 3 and s
  // = 0.5.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, auto& k) { return v < k.time; });
  const CurveKey& k1 = *it;
  const CurveKey& k0 = *(it - 1);
  float dt = k1.time - k0.time;
  if (dt <= 0.0f) return k1.value;
  float s = (t - k0.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // Tangents are slopes per unit of time, so dt scales them to the 0 to 1 range of s.
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace eng
