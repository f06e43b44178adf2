// A level for the gates' tests: ground, a "Player" object, the game and currency
// managers, the event bus and the real gate prefabs from the assets folder, with
// physics and rendering. Frames run at 1/64 s so summed times stay exact.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderModule.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/SceneLoader.h"
#include "game/Game.h"
#include "game/core/EventManager.h"
#include "game/frame/CurrencyManager.h"
#include "game/progression/GateSystem.h"

namespace gates_test {

using eng::Vec3;
using game::GateSystem;
using Quillfern::Managers::EventManager;

inline constexpr float kFrame = 1.0f / 64;

// What the gates tell the rest of the game, as heard on the event bus.
struct Heard {
  std::vector<GateSystem*> announced;  // ReachedToTargetLevel
  std::vector<game::CameraShakeMode> shakes;
  std::vector<std::pair<bool, GateSystem*>> offered;  // GateSystemEnter

  Heard() {
    EventManager::ReachedToTargetLevel.Subscribe(this, &Heard::Reached);
    EventManager::ShakeCamera.Subscribe(this, &Heard::Shake);
    EventManager::GateSystemEnter.Subscribe(this, &Heard::Offer);
  }
  ~Heard() {
    EventManager::ReachedToTargetLevel.Unsubscribe(this, &Heard::Reached);
    EventManager::ShakeCamera.Unsubscribe(this, &Heard::Shake);
    EventManager::GateSystemEnter.Unsubscribe(this, &Heard::Offer);
  }
  void Reached(GateSystem* gate) { announced.push_back(gate); }
  void Shake(game::CameraShakeMode mode) { shakes.push_back(mode); }
  void Offer(bool enter, GateSystem* gate) { offered.emplace_back(enter, gate); }
};

struct GateWorld : ::testing::Test {
  eng::Engine engine;
  eng::Prefs& prefs = engine.Provide<eng::Prefs>(std::make_shared<eng::MemoryPrefs>());
  std::unique_ptr<eng::AssetLibrary> assets;
  Heard heard;

  GateWorld() {
    eng::InstallPhysics(engine);
    eng::InstallRender(engine);
    game::RegisterGameComponents(engine.registry());
    assets = std::make_unique<eng::AssetLibrary>(engine, "assets");
    engine.NewScene("Island3", 3);
  }

  eng::Scene& scene() { return engine.activeScene(); }

  // The level with one gate prefab at (0, 0, 10), its GateSystem fields overridden, and
  // the player at `player`. Runs one frame, so everything has started.
  GateSystem& Level(const std::string& prefab, const std::string& gateFields = "{}", Vec3 player = {0, 0, -10}) {
    eng::Json level = eng::Json::parse(R"({"objects": [
      {"name": "Ground", "tag": "Ground", "transform": {"position": [0, -0.5, 0]},
       "components": [{"type": "BoxCollider", "size": [80, 1, 80]}]},
      {"name": "Managers", "components": [
        {"type": "GameManager", "currencyManager": {"ref": "Managers"}},
        {"type": "CurrencyManager"}, {"type": "EventManager"}]}]})");
    level["objects"].push_back({{"name", "Player"}, {"tag", "Player"}, {"transform", {{"position", Xyz(player)}}}});
    level["objects"].push_back({{"prefab", "prefabs/gates/" + prefab + ".json"},
                                {"name", "Gate"},
                                {"transform", {{"position", {0, 0, 10}}}},
                                {"overrides", {{".", {{"GateSystem", eng::Json::parse(gateFields)}}}}}});
    eng::LoadSceneText(scene(), level.dump(), "gate level", *assets);
    Frame();
    return *scene().Find("Gate")->GetComponent<GateSystem>();
  }

  game::CurrencyManager& Currency() { return *scene().FindObjectOfType<game::CurrencyManager>(); }
  eng::GameObject& Player() { return *scene().Find("Player"); }
  void MovePlayer(Vec3 at) { Player().transform().SetPosition(at); }

  void Frame() { engine.Frame(kFrame); }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) Frame();
  }

  static std::string Label(const GateSystem& gate) { return gate.priceText ? gate.priceText->text : "(removed)"; }
  static std::string Tip(const GateSystem& gate) { return gate.tipText->text; }
  static bool TipShown(const GateSystem& gate) { return gate.tipPanel->activeSelf(); }

  static eng::Json Xyz(Vec3 v) { return {v.x, v.y, v.z}; }
};

}  // namespace gates_test
