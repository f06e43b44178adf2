// A station the player enters. Declared here so events can carry it; its behaviour
// comes with its subsystem.
#pragma once
#include "engine/core/Component.h"

namespace game {

class Station : public eng::Component {};

}  // namespace game
