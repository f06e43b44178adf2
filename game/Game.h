// The game's side of start-up: every game component type, registered with the engine.
#pragma once
#include "engine/core/Engine.h"

namespace game {
void RegisterGameComponents(eng::ComponentRegistry& registry);

// One per subsystem folder, each in that folder's Register.cpp.
void RegisterFrameComponents(eng::ComponentRegistry& registry);
void RegisterPiecesComponents(eng::ComponentRegistry& registry);
void RegisterFeedbackComponents(eng::ComponentRegistry& registry);
void RegisterPlayerComponents(eng::ComponentRegistry& registry);
void RegisterCoreComponents(eng::ComponentRegistry& registry);
void RegisterStationsComponents(eng::ComponentRegistry& registry);
void RegisterProgressionComponents(eng::ComponentRegistry& registry);
void RegisterCameraComponents(eng::ComponentRegistry& registry);
void RegisterUiComponents(eng::ComponentRegistry& registry);
void RegisterGuidanceComponents(eng::ComponentRegistry& registry);
void RegisterServicesComponents(eng::ComponentRegistry& registry);
}  // namespace game
