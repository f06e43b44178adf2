/*
 * Scales the turn by frame time, so frame rate doesn't alter the speed.
 */
#include "game/camera/Rotator.h"

#include "engine/core/Engine.h"

namespace game {

void Rotator::Update() { transform().Rotate(direction * time().deltaTime); }

}  // namespace game
