// The boat at the port. Declared here so events can carry it; the boat ride comes with
// its subsystem.
#pragma once
#include "engine/core/Component.h"

namespace game {

class BoatSystem : public eng::Component {};

}  // namespace game
