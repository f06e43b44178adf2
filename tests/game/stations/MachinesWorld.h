// A level for the machines' tests: ground, the managers with settings the test shapes,
// the character from its prefab (held in place, so only the test moves it), and
// spawners whose pieces the test places by hand. Frames of 1/32 s keep summed times
// exact.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneLoader.h"
#include "game/core/GameSettings.h"
#include "game/frame/CurrencyManager.h"
#include "game/frame/GameManager.h"
#include "game/pieces/Piece.h"
#include "game/pieces/Spawner.h"
#include "game/player/Player.h"
#include "tests/support/GameModules.h"

namespace machines_test {

using eng::GameObject;
using eng::Vec3;
using game::ParameterMode;

inline constexpr float kFrame = 1.0f / 32;
inline const Vec3 kAway{-30, 0, -30};

// A spawner over x, z in [x0, x1] x [z0, z1] that lays nothing out by itself.
inline std::string SpawnerJson(const std::string& name, Vec3 at = {0, 0, 0}, float half = 10) {
  auto num = [](float v) { return std::to_string(v); };
  return R"({"name": ")" + name + R"(", "transform": {"position": [)" + num(at.x) + ", 0, " + num(at.z) +
         R"(]}, "components": [{"type": "Spawner", "optional": true, "spawnCornerStart": {"ref": ")" + name +
         R"(/Start"}, "spawnCornerEnd": {"ref": ")" + name + R"(/End"}}],
    "children": [{"name": "Start", "transform": {"position": [)" +
         num(-half) + ", 0, " + num(-half) + R"(]}},
                 {"name": "End", "transform": {"position": [)" +
         num(half) + ", 0, " + num(half) + "]}}]}";
}

inline Quillfern::Utilities::Parameters Parameter(ParameterMode mode, eng::Curve amount) {
  Quillfern::Utilities::Parameters p;
  p.name = eng::EnumName(mode);
  p.mode = mode;
  p.price = eng::Curve::Linear(0, 50, 20, 250);
  p.amount = std::move(amount);
  return p;
}

struct MachinesWorld : ::testing::Test {
  eng::Engine engine;
  std::unique_ptr<eng::AssetLibrary> assets;
  std::shared_ptr<Quillfern::Utilities::GameSettings> settings = std::make_shared<Quillfern::Utilities::GameSettings>();
  PlayerSystem::Player* player = nullptr;

  MachinesWorld() {
    test_support::InstallGameModules(engine);
    engine.Provide<eng::Prefs>(std::make_shared<eng::MemoryPrefs>());
    assets = std::make_unique<eng::AssetLibrary>(engine, "assets");
    // Capacity 20 for the robots; the idle machine holds 10 + 10 a level and makes a
    // piece every 2 s, an eighth of a second less each level (binary steps, so the
    // curves give whole values at whole levels).
    settings->parameters = {Parameter(ParameterMode::Capacity, eng::Curve::Linear(0, 20, 16, 100)),
                            Parameter(ParameterMode::MachineCapacity, eng::Curve::Linear(0, 10, 16, 170)),
                            Parameter(ParameterMode::MachineSpeed, eng::Curve::Linear(0, 2, 16, 0))};
  }

  eng::Scene& scene() { return engine.activeScene(); }
  eng::Prefs& prefs() { return *engine.Get<eng::Prefs>(); }

  // The level: the managers, the character away from everything, and the test's objects.
  void Load(const std::string& extraObjects) {
    std::string objects = R"(
      {"name": "Ground", "tag": "Ground", "transform": {"position": [0, -0.5, 0]},
       "components": [{"type": "BoxCollider", "size": [80, 1, 80]}]},
      {"name": "GameManager", "components": [{"type": "GameManager", "currencyManager": {"ref": "Currency"}}]},
      {"name": "Currency", "components": [{"type": "CurrencyManager"}]},
      {"name": "EventManager", "components": [{"type": "EventManager"}]},
      {"prefab": "prefabs/Player.json", "name": "Player", "transform": {"position": [-30, 0, -30]},
       "overrides": {".": {"Rigidbody": {"isKinematic": true, "useGravity": false},
                           "PlayerMachineManager": {"m_canAutoPickVacume": false}}}})";
    if (!extraObjects.empty()) objects += ", " + extraObjects;
    eng::LoadSceneText(scene(), "{\"objects\": [" + objects + "]}", "machines test level", *assets);
    scene().Find("GameManager")->GetComponent<Quillfern::Managers::GameManager>()->gameSettings = settings;
    player = scene().Find("Player")->GetComponent<PlayerSystem::Player>();
    Frame();
  }

  template <class T>
  T& Get(const std::string& path) {
    GameObject* o = scene().Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o->GetComponent<T>();
  }
  game::Spawner& Spawner(const std::string& name = "Litter") { return Get<game::Spawner>(name); }
  game::CurrencyManager& Currency() { return Get<game::CurrencyManager>("Currency"); }

  // A piece placed into a spawner's list, as the spawner would.
  game::Piece& Place(Vec3 at, int level = 0, const std::string& spawner = "Litter") {
    game::Spawner& s = Spawner(spawner);
    GameObject* copy = scene().Instantiate(*assets->Prefab("prefabs/pieces/Can.json"), &s.transform());
    copy->transform().SetPosition(at);
    auto* piece = copy->GetComponent<game::Piece>();
    piece->Init(&s, level);
    s.Pieces().push_back(piece);
    return *piece;
  }
  bool Listed(const game::Piece& piece, const std::string& spawner = "Litter") {
    auto& list = Spawner(spawner).Pieces();
    return std::find(list.begin(), list.end(), &piece) != list.end();
  }

  // Teleports the character and lets a few physics steps see it there.
  void WalkTo(Vec3 at) {
    player->transform().SetPosition(at);
    Frames(2);
  }
  void Frame() { engine.Frame(kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) Frame();
  }
  float Now() const { return static_cast<float>(engine.time().time); }
  bool Warned(const std::string& part) { return engine.log().Contains(part, eng::LogLevel::Warning); }
};

}  // namespace machines_test
