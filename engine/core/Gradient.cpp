/*
 * Evaluates a colour gradient whose colour and alpha keys are independent lists. The constructor
 * sorts both by time, which Sample's search relies on, and Evaluate joins the two samples.
 */
#include "engine/core/Gradient.h"

#include <algorithm>

namespace eng {

Gradient::Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas)
    : colors_(std::move(colors)), alphas_(std::move(alphas)) {
  // Stable, so keys sharing a time keep their given order: two colours at 0.5 make a hard step
  // from the first to the second.
  std::stable_sort(colors_.begin(), colors_.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::stable_sort(alphas_.begin(), alphas_.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

template <class Key, class Get>
static auto Sample(const std::vector<Key>& keys, float t, Get get, decltype(get(keys[0])) fallback) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      float span = keys[i].time - keys[i - 1].time;
      // For keys at 0.2 and 0.6, t = 0.3 gives 0.25, a quarter of the way to the later key.
      float s = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
      auto a = get(keys[i - 1]);
      auto b = get(keys[i]);
      return a + (b - a) * s;
    }
  }
  return get(keys.back());
}

Color Gradient::Evaluate(float t) const {
  Vec3 rgb = Sample(
      colors_, t, [](const GradientColorKey& k) { return Vec3(k.color.r, k.color.g, k.color.b); }, Vec3(1));
  float a = Sample(
      alphas_, t, [](const GradientAlphaKey& k) { return k.alpha; }, 1.0f);
  return {rgb.x, rgb.y, rgb.z, a};
}

}  // namespace eng
