/*
 * Passes one registry to each subsystem's registration function in turn, so a single call makes
 * the component types of all those subsystems known to it.
 */
#include "game/Game.h"

namespace game {
void RegisterGameComponents(eng::ComponentRegistry& registry) {
  RegisterFrameComponents(registry);
  RegisterPiecesComponents(registry);
  RegisterFeedbackComponents(registry);
  RegisterPlayerComponents(registry);
  RegisterCoreComponents(registry);
  RegisterStationsComponents(registry);
  RegisterProgressionComponents(registry);
  RegisterCameraComponents(registry);
  RegisterUiComponents(registry);
  RegisterGuidanceComponents(registry);
  RegisterServicesComponents(registry);
}
}  // namespace game
