// A small level for the guidance tests: the bus, the managers, plain stations (one of
// each mode the rules look at), and whatever objects a test adds as scene text (hints
// under a tutorial manager, a player with a guide). Events are raised directly, as the
// gameplay would. Frames run at 1/64 s so summed times stay exact.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneLoader.h"
#include "game/core/EventManager.h"
#include "game/guidance/Tutorial.h"
#include "game/guidance/TutorialManager.h"
#include "game/stations/Station.h"
#include "tests/support/GameModules.h"

namespace guidance_test {

using eng::Vec3;
using Quillfern::Managers::EventManager;
using TutorialSystem::Tutorial;

inline constexpr float kFrame = 1.0f / 64;

struct GuidanceWorld : ::testing::Test {
  eng::Engine engine;
  std::shared_ptr<eng::MemoryPrefs> store = std::make_shared<eng::MemoryPrefs>();
  eng::Prefs& prefs = engine.Provide<eng::Prefs>(store);
  std::unique_ptr<eng::AssetLibrary> assets;

  GuidanceWorld() {
    test_support::InstallGameModules(engine);
    assets = std::make_unique<eng::AssetLibrary>(engine, "assets");
  }

  eng::Scene& scene() { return engine.activeScene(); }

  // The managers and stations, then `objects` (scene text, comma-separated objects),
  // in place of whatever was there. Runs one frame, so everything has started.
  void Level(const std::string& objects) {
    for (eng::Transform* root : std::vector<eng::Transform*>(scene().roots())) scene().Destroy(&root->gameObject());
    scene().FlushDestroyed();
    std::string all = R"(
      {"name": "Managers", "components": [
        {"type": "GameManager", "currencyManager": {"ref": "Managers"}, "gameSettings": "settings/GameSettings.json"},
        {"type": "CurrencyManager"}, {"type": "EventManager"}]},
      {"name": "Sell", "transform": {"position": [-6, 0, 0]},
       "components": [{"type": "Station", "mode": "Collecter", "aiPos": {"ref": "Sell/Ai"}}],
       "children": [{"name": "Ai", "transform": {"position": [0, 0, 1]}}]},
      {"name": "UpgradePad", "transform": {"position": [6, 0, 0]}, "components": [{"type": "Station", "mode": "Upgrade"}]},
      {"name": "IdlePad", "transform": {"position": [6, 0, 6]}, "components": [{"type": "Station", "mode": "Idle"}]})";
    if (!objects.empty()) all += ", " + objects;
    eng::LoadSceneText(scene(), "{\"objects\": [" + all + "]}", "guidance level", *assets);
    Frame();
  }

  bool Warned(const std::string& fragment) { return engine.log().Contains(fragment, eng::LogLevel::Warning); }
  game::Station* StationAt(const std::string& name) { return scene().Find(name)->GetComponent<game::Station>(); }

  void Frame() { engine.Frame(kFrame); }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) Frame();
  }
};

// Scene text of a tutorial manager with one hint per (name, start, end).
struct HintSpec {
  std::string name, start, end;
};
inline std::string TutorialText(const std::vector<HintSpec>& hints) {
  std::string children;
  for (const HintSpec& h : hints) {
    if (!children.empty()) children += ", ";
    children += R"({"name": ")" + h.name + R"(", "components": [{"type": "Tutorial", "startMode": )" + h.start +
                R"(, "endMode": )" + h.end + "}]}";
  }
  return R"({"name": "Tutorial", "components": [{"type": "TutorialManager"}], "children": [)" + children + "]}";
}
inline std::string Named(const std::string& mode) { return "\"" + mode + "\""; }

}  // namespace guidance_test
