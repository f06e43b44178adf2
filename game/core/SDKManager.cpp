/*
 * Gives service managers a shared start: InitBase fills an empty managerName from the game object
 * first, because DebugLog puts that name in each line it writes.
 */
#include "game/core/SDKManager.h"

#include "engine/core/Engine.h"

namespace Quillfern::Managers {

void SDKManager::ToggleEnabled() {
  _enabled = !_enabled;
  DebugLog(std::string("Enabled is: ") + (_enabled ? "True" : "False"));
}

void SDKManager::DebugLog(const std::string& message) {
  if (verboseLogging) log().Info("[Quillfern/" + managerName + "] " + message);
}

void SDKManager::InitBase() {
  if (managerName.empty()) managerName = "Unknown Manager (" + gameObject().name() + ")";
  DebugLog("Initializing...");
}

}  // namespace Quillfern::Managers
