/*
 * Wanders an object in legs around the place where it started, and makes it run when the player
 * comes near. Wander measures the distance each frame and sets `spotted`; PickLeg reads that flag
 * to choose the next leg's speed, animation rate and end point.
 */
#include "game/camera/RandomMove.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/camera/AmbientRandom.h"
#include "game/pieces/Utilities.h"

namespace game {

using eng::Vec3;

void RandomMove::Fields(eng::FieldList<RandomMove>& f) {
  TIDY_FIELD(f, range);
  TIDY_FIELD(f, speedRandom);
  TIDY_FIELD(f, scaleRandom);
  TIDY_FIELD(f, center);
  TIDY_FIELD(f, target);
  TIDY_FIELD(f, playerPos);
}

void RandomMove::Start() {
  random_.Seed(AmbientSeed(*this));
  if (!center || !target) {
    WarnData(center ? "target" : "center", "is not set; it wanders without markers");
  }
  StartRoutine(Wander());
}

void RandomMove::PickLeg() {
  speed = Uniform(random_, speedRandom) * (spotted ? kFleeSpeed : 1);
  if (auto* animator = GetComponent<eng::Animator>()) animator->speed = spotted ? 2 : 1;
  Vec3 base = home;
  // Shifts the leg's centre away from the player, measured from home: with home at 0, this object
  // at x = 3 and the player at x = 1, the centre is x = 2.
  if (spotted) base += transform().position() - playerPos;
  end = base + Vec3(Utilities::Ran(random_, range), Utilities::Ran(random_, range / 3), Utilities::Ran(random_, range));
  if (target) target->SetPosition(end);
  facing = eng::LookRotation(end - transform().position());
}

eng::Routine RandomMove::Wander() {
  // Markers left as children would be carried along by this object's own moves.
  for (eng::Transform* marker : {center.get(), target.get()})
    if (marker) marker->SetParent(nullptr, true);
  home = transform().position();
  if (center) center->SetPosition(home);
  transform().SetLocalScale(Vec3(Uniform(random_, scaleRandom)));
  eng::GameObject* found = gameObject().scene().FindWithTag("Player");
  player = found ? &found->transform() : &gameObject().scene().CreateObject(name() + " Player")->transform();
  spotted = false;
  while (true) {
    PickLeg();
    do {
      const float dt = time().deltaTime;
      const Vec3 me = transform().position();
      // Taking the player at this object's own height makes the distance below a horizontal one.
      playerPos = player ? Vec3(player->position().x, me.y, player->position().z) : playerPos;
      spotted = eng::Distance(me, playerPos) < range;
      transform().SetPosition(eng::MoveTowards(me, end, dt * speed));
      transform().SetRotation(eng::Slerp(transform().rotation(), facing, dt * kTurnRate));
      // Waiting inside a do-while gives every leg at least one frame, even while the player stays
      // near and a new leg is picked each frame.
      co_await eng::NextFrame();
    } while (!spotted && eng::Distance(transform().position(), end) > kArrived);
  }
}

}  // namespace game
