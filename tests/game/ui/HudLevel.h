// A small level around the HUD prefab: the managers, a station of each kind the panels
// serve, a way gate and a target gate, and a bare player. For tests that load the real
// prefab and drive it as the game does.
#pragma once
#include "engine/core/PlatformInfo.h"
#include "tests/support/GameModules.h"

namespace hud_test {

inline constexpr const char* kHudLevel = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 14, -11], "rotation": [52, 0, 0]},
   "components": [{"type": "Camera", "isMain": true}]},
  {"name": "GameManager", "components": [{"type": "GameManager", "gameSettings": "settings/GameSettings.json",
                                          "currencyManager": {"ref": "Currency"}}]},
  {"name": "Currency", "components": [{"type": "CurrencyManager"}]},
  {"name": "EventManager", "components": [{"type": "EventManager"}]},
  {"name": "Player", "components": [{"type": "Player"}]},
  {"name": "UpgradeStation", "components": [{"type": "Station", "mode": "Upgrade"}]},
  {"name": "IdleStation", "components": [{"type": "Station", "mode": "Idle"}]},
  {"name": "Shop", "components": [{"type": "Station", "mode": "Shop", "unlockPrice": 200, "unlockTitle": "Robot Yard",
                                   "unlockDesctiption": "A robot sweeps the yard while you explore"}]},
  {"name": "WayGate", "components": [{"type": "GateSystem", "price": 300}]},
  {"name": "TargetGate", "components": [{"type": "GateSystem", "price": 500, "targetMode": true}]},
  {"prefab": "prefabs/ui/Hud.json", "name": "Hud"}]})";

// The engine's modules and the game's components, as the game sets them up.
inline void InstallGame(eng::Engine& engine) {
  test_support::InstallGameModules(engine);
  engine.Provide(std::make_shared<eng::PlatformInfo>());
}

}  // namespace hud_test
