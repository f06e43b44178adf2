// An editable float function of one float: cubic Hermite between keys, the end key's
// value outside them.
#pragma once
#include <vector>

namespace eng {

struct CurveKey {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<CurveKey> keys);
  static Curve Linear(float t0, float v0, float t1, float v1);
  static Curve Constant(float v);

  float Evaluate(float t) const;
  const std::vector<CurveKey>& Keys() const { return keys_; }
  void AddKey(CurveKey key);
  bool Empty() const { return keys_.empty(); }

 private:
  std::vector<CurveKey> keys_;  // sorted by time
};

}  // namespace eng
