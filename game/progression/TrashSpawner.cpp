/*
 * Fills a disc with copies of random samples at level start. Start lets CheckLevelData vet the
 * fields and gather the samples that are set, has RandomPoints fill points, then places one copy
 * per point and gives the gate the number of points as its price.
 */
#include "game/progression/TrashSpawner.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/UiBinding.h"
#include "game/progression/GateSystem.h"

namespace game {

using eng::Vec3;

void TrashSpawner::Fields(eng::FieldList<TrashSpawner>& f) {
  TIDY_FIELD(f, radius);
  TIDY_FIELD(f, space);
  TIDY_FIELD(f, sampleTrashes);
  TIDY_FIELD(f, points);
  TIDY_FIELD(f, gateSystem);
}

void TrashSpawner::RandomPoints() {
  points.clear();
  // With a space of 0 x would never move on and the loop would not end. Written as !(a > 0), the
  // test also stops NaN.
  if (!(radius > 0) || !(space > 0)) return;
  const Vec3 c = transform().position();
  float x = c.x - 2 * radius;
  float z = c.z - 2 * radius;
  while (z <= c.z + radius + space) {
    const Vec3 p(x, c.y, z);
    // With radius 2, space 1 and the centre at the origin, nine points pass: x and z each from -1
    // to 1. The point (2, 0) lies exactly on the rim and is left out.
    if (glm::distance(p, c) < radius) points.push_back(p);
    x += space;
    if (x > c.x + radius + space) {
      x = c.x - 2 * radius;
      z += space;
    }
  }
}

// Bad values lay nothing and leave the gate's own price; the level still loads.
bool TrashSpawner::CheckLevelData(std::vector<eng::GameObject*>& samples) {
  if (!(space > 0)) {
    ErrorData("space", "must be above 0, got " + std::to_string(space) + "; it lays nothing");
    return false;
  }
  if (!(radius > 0)) {
    ErrorData("radius", "must be above 0, got " + std::to_string(radius) + "; it lays nothing");
    return false;
  }
  if (radius / space > kMaxSteps) {
    ErrorData("space",
              std::to_string(space) + " is too fine for radius " + std::to_string(radius) + "; it lays nothing");
    return false;
  }
  for (auto& sample : sampleTrashes)
    if (sample) samples.push_back(sample.get());
  if (samples.empty()) {
    ErrorData("sampleTrashes", "has no sample; it lays nothing");
    return false;
  }
  return true;
}

void TrashSpawner::Start() {
  std::vector<eng::GameObject*> samples;
  if (!CheckLevelData(samples)) return;
  RandomPoints();
  for (const Vec3& point : points) {
    // CheckLevelData has made sure samples is not empty, so there is an index to draw.
    const eng::GameObject& sample = *samples[random().Range(0, static_cast<int>(samples.size()))];
    eng::GameObject* copy = gameObject().scene().Instantiate(sample, &transform(), false);
    copy->transform().SetPosition(point);
    copy->transform().SetEulerAngles(Vec3(0, static_cast<float>(random().Range(0, 360)), 0));
  }
  if (gateSystem) gateSystem->SetPrice(static_cast<int>(points.size()));
}

}  // namespace game
