/*
 * Moves a crowd with one routine for the shared target and one for each member. CrowdMove shifts
 * the target, and each EntityMove reads its position whenever it picks a new spot, so the members
 * drift after it without knowing of each other. All the routines draw from one generator, which
 * Start seeds before any of them runs.
 */
#include "game/camera/CrowdSimple.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/camera/AmbientRandom.h"
#include "game/pieces/Utilities.h"

namespace game {

using eng::Vec3;

void CrowdSimple::Fields(eng::FieldList<CrowdSimple>& f) {
  TIDY_FIELD(f, randomRange);
  TIDY_FIELD(f, rotationSpeed);
  TIDY_FIELD(f, crowdSpeed);
  TIDY_FIELD(f, entitySpeed);
  TIDY_FIELD(f, entityScaleRandom);
  TIDY_FIELD(f, startPos);
  TIDY_FIELD(f, endPos);
  TIDY_FIELD(f, crowd);
  TIDY_FIELD(f, crowdTarget);
}

// The markers may be children of this object too; without this test they would be moved about as
// members.
bool CrowdSimple::IsMarker(const eng::Transform& child) const {
  return &child == startPos.get() || &child == endPos.get() || &child == crowdTarget.get();
}

void CrowdSimple::Start() {
  random_.Seed(AmbientSeed(*this));
  const char* missing = !startPos ? "startPos" : !endPos ? "endPos" : !crowdTarget ? "crowdTarget" : nullptr;
  if (missing) {
    WarnData(missing, "is not set; the crowd stands still");
    return;
  }
  std::vector<eng::Transform*> entities;
  for (eng::Transform* child : transform().children())
    if (!IsMarker(*child)) entities.push_back(child);
  if (entities.empty()) {
    WarnData("", "has no members: give it children besides its corners and target");
    return;
  }
  StartRoutine(CrowdMove(*crowdTarget));
  for (eng::Transform* entity : entities) StartRoutine(EntityMove(*entity));
  // Stays 0 when a check above returned early.
  members = static_cast<int>(entities.size());
}

// The target roams the rectangle. Arrival is judged on x and height only, so a leg may
// end early; the crowd then simply sets off again.
eng::Routine CrowdSimple::CrowdMove(eng::Transform& target) {
  target.SetPosition(transform().position());
  while (true) {
    const float speed = Uniform(random_, crowdSpeed);
    const Vec3 a = startPos->position(), b = endPos->position();
    const Vec3 end(random_.Range(a.x, b.x), transform().position().y, random_.Range(a.z, b.z));
    // Vec2 keeps x and y, so with the target at (0, 0, 0) and an end of (0.3, 0, 8) the leg is
    // over at once.
    while (glm::distance(eng::Vec2(target.position()), eng::Vec2(end)) > kArrived) {
      target.SetPosition(eng::MoveTowards(target.position(), end, speed * time().deltaTime));
      co_await eng::NextFrame();
    }
    // A leg that is over before its first step skips the loop above; without this wait the routine
    // would pick legs without ever giving up the frame.
    co_await eng::NextFrame();
  }
}

Vec3 CrowdSimple::AroundTarget() {
  const Vec3 t = crowdTarget->position();
  return {random_.Range(t.x - randomRange, t.x + randomRange), t.y + random_.Range(-0.7f, 0.2f),
          random_.Range(t.z - randomRange, t.z + randomRange)};
}

eng::Routine CrowdSimple::EntityMove(eng::Transform& entity) {
  entity.SetLocalScale(Vec3(Uniform(random_, entityScaleRandom)));
  while (true) {
    float timer = 0, jitter = 0;
    const float speed = Uniform(random_, entitySpeed);
    Vec3 end = AroundTarget();
    // Takes `end` by reference, so a later call looks about the newest spot, not the first one.
    auto lookAround = [&] {
      const float r = randomRange / 3;
      return Vec3(random_.Range(end.x - r, end.x + r), end.y, random_.Range(end.z - r, end.z + r));
    };
    Vec3 look = lookAround();
    while (eng::Distance(entity.position(), end) > kArrived) {
      const float dt = time().deltaTime;
      // The timer gains 2 per unit walked, so a member changes its spot about every half unit
      // whatever its speed: at speed 1, every 0.5 s. The glance below changes every 0.2 s.
      if ((timer += dt * speed * 2) >= 1) end = AroundTarget(), timer = 0;
      if ((jitter += dt * speed * 5) >= 1) look = lookAround(), jitter = 0;
      entity.SetPosition(eng::MoveTowards(entity.position(), end, speed * dt));
      Utilities::SmoothLookat(entity, look, rotationSpeed);
      co_await eng::NextFrame();
    }
    co_await eng::NextFrame();
  }
}

}  // namespace game
