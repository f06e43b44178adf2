// The machine that turns carried trash into bricks. Declared here so contact handling
// can remember the one the player met; the machine comes with its subsystem.
#pragma once
#include "engine/core/Component.h"

namespace game {

class BrickMachine : public eng::Component {};

}  // namespace game
