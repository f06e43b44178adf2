// A pool of flying tokens. Declared here so the player's reference record can hold one;
// the pool comes with its subsystem.
#pragma once
#include "engine/core/Component.h"

namespace game {

class PoolTweens : public eng::Component {};

}  // namespace game
