/*
 * Flies a bird round a closed loop of points by having it chase a guide. Start checks the level
 * data and only then starts the Fly routine, which relies on those checks and moves guide and bird
 * once a frame.
 */
#include "game/camera/BirdSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/pieces/Utilities.h"

namespace game {

void BirdSystem::Fields(eng::FieldList<BirdSystem>& f) {
  TIDY_FIELD(f, speed);
  TIDY_FIELD(f, rotateSpeed);
  TIDY_FIELD(f, moveSpeed);
  TIDY_FIELD(f, points);
  TIDY_FIELD(f, bird);
  TIDY_FIELD(f, target);
}

void BirdSystem::Start() {
  // True for an empty list too, hence the separate size test.
  const bool pointsSet = std::all_of(points.begin(), points.end(), [](auto& p) { return static_cast<bool>(p); });
  if (points.size() < 2 || !pointsSet) {
    WarnData("points", "needs at least two points; the bird stays put");
    return;
  }
  if (!bird || !target) {
    WarnData(bird ? "target" : "bird", "is not set; the bird stays put");
    return;
  }
  StartRoutine(Fly());
}

eng::Routine BirdSystem::Fly() {
  bird->SetPosition(points[0]->position());
  bird->LookAt(points[1]->position());
  leg = 0;
  while (true) {
    const eng::Vec3 from = points[leg]->position();
    const eng::Vec3 to = points[(leg + 1) % points.size()]->position();
    float timer = 0;
    while (true) {
      const float dt = time().deltaTime;
      timer += dt * speed;
      target->SetPosition(eng::Lerp(from, to, timer));
      // Closes a share of the gap: at 5 per second and a 0.02 s frame, a tenth, so the bird trails
      // the guide.
      bird->SetPosition(eng::Lerp(bird->position(), target->position(), moveSpeed * dt));
      Utilities::SmoothLookat(*bird, target->position(), rotateSpeed);
      co_await eng::NextFrame();
      if (timer >= 1) break;
    }
    leg = (leg + 1) % static_cast<int>(points.size());
  }
}

}  // namespace game
