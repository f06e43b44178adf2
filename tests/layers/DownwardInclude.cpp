// The HUD reaching down to the core, the engine and the folders between: this compiles.
#include "engine/core/Engine.h"
#include "game/core/EventManager.h"
#include "game/player/Player.h"
#include "game/ui/UiManager.h"
