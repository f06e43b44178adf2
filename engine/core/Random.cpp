#include "engine/core/Random.h"

namespace eng {

float Random::Value() {
  // 24 bits give every float step in [0, 1], both ends included.
  return static_cast<float>(gen_() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

int Random::Range(int a, int b) {
  if (b <= a) return a;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  return a + static_cast<int>(gen_() % span);
}

}  // namespace eng
