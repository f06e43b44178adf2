// One seedable generator per run. Ranges follow the game's conventions: floats from a
// closed range [a, b], integers from a half-open range [a, b).
#pragma once
#include <cstdint>
#include <random>

namespace eng {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : gen_(seed) {}
  void Seed(uint64_t seed) { gen_.seed(seed); }
  float Range(float a, float b);  // closed
  int Range(int a, int b);        // b excluded; returns a when b <= a
  float Value();                  // [0, 1]

 private:
  std::mt19937_64 gen_;
};

}  // namespace eng
