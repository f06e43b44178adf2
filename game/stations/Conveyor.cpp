/*
 * Each frame, pushes the spawner's pieces that lie on the belt along its level axis and tells the
 * spawner about each move. Nothing moves while the spawner is still creating.
 */
#include "game/stations/Conveyor.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "game/pieces/Piece.h"
#include "game/pieces/Spawner.h"

namespace game {

using eng::Vec3;

void Conveyor::Fields(eng::FieldList<Conveyor>& f) {
  TIDY_FIELD(f, spawner);
  TIDY_FIELD(f, from);
  TIDY_FIELD(f, to);
  TIDY_FIELD(f, width);
  TIDY_FIELD(f, speed);
}

void Conveyor::Start() {
  if (!spawner || !from || !to)
    WarnData(!spawner ? "spawner"
             : !from  ? "from"
                      : "to",
             "is not set (a belt needs a spawner and both ends); the belt stands");
}

void Conveyor::Update() {
  if (!spawner || !from || !to || spawner->Creating()) return;
  const Vec3 start = from->position();
  Vec3 axis = to->position() - start;
  axis.y = 0;
  const float length = glm::length(axis);
  if (length <= 0) return;
  axis /= length;
  const float step = speed * time().deltaTime;
  for (Piece* piece : spawner->Pieces()) {
    if (!piece) continue;
    eng::Transform& tr = piece->transform();
    const Vec3 p = tr.position();
    const Vec3 offset = p - start;
    const float along = glm::dot(offset, axis);
    // The cross product with the unit axis gives the sideways distance; a belt 2 wide carries
    // pieces up to 1 from its middle line.
    const float across = std::abs(offset.x * axis.z - offset.z * axis.x);
    if (along < 0 || along >= length || across > width * 0.5f) continue;
    // At 9.95 along a belt of 10, a step of 0.1 is cut to 0.05, so the piece does not overshoot.
    tr.SetPosition(p + axis * std::min(step, length - along));
    spawner->Moved(*piece);  // the spawner finds its pieces by where they lie
  }
}

}  // namespace game
