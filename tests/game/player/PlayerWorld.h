// A small level for the player's tests: ground, the game manager with the real settings,
// the currency manager, the character from its prefab (held in place, so only the test
// moves it) and spawners whose pieces the test places by hand.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/SceneLoader.h"
#include "game/core/EventManager.h"
#include "game/frame/CurrencyManager.h"
#include "game/pieces/Piece.h"
#include "game/pieces/Spawner.h"
#include "game/player/Player.h"
#include "tests/support/GameModules.h"

namespace player_test {

inline constexpr float kFrame = 0.125f;  // a binary fraction, so summed frame times stay exact

// A spawner over x, z in [-10, 10] that lays nothing out by itself (no brush).
inline std::string SpawnerJson(const std::string& name, bool optional = false) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "Spawner", "optional": )" +
         (optional ? "true" : "false") + R"(, "spawnCornerStart": {"ref": ")" + name +
         R"(/Start"}, "spawnCornerEnd": {"ref": ")" + name + R"(/End"}}],
    "children": [{"name": "Start", "transform": {"position": [-10, 0, -10]}},
                 {"name": "End", "transform": {"position": [10, 0, 10]}}]})";
}

struct PlayerWorld : ::testing::Test {
  eng::Engine engine;
  std::unique_ptr<eng::AssetLibrary> assets;
  PlayerSystem::Player* player = nullptr;

  PlayerWorld() {
    test_support::InstallGameModules(engine);
    assets = std::make_unique<eng::AssetLibrary>(engine, "assets");
  }

  eng::Scene& scene() { return engine.activeScene(); }
  // The level around the character. The tool comes automatically only where a test
  // asks for it.
  void Load(const std::string& extraObjects = SpawnerJson("Litter"), bool autoVacume = false,
            bool autoSweeper = false) {
    auto flag = [](bool b) { return b ? std::string("true") : std::string("false"); };
    std::string overrides = R"({".": {"Rigidbody": {"isKinematic": true, "useGravity": false},
      "PlayerMachineManager": {"m_canAutoPickVacume": )" +
                            flag(autoVacume) + R"(, "m_canAutoPickSweeper": )" + flag(autoSweeper) + "}}}";
    std::string objects = R"(
      {"name": "Ground", "tag": "Ground", "transform": {"position": [0, -0.5, 0]},
       "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
      {"name": "GameManager", "components": [{"type": "GameManager", "gameSettings": "settings/GameSettings.json"}]},
      {"name": "Currency", "components": [{"type": "CurrencyManager"}]},
      {"prefab": "prefabs/Player.json", "name": "Player", "overrides": )" +
                          overrides + "}";
    if (!extraObjects.empty()) objects += ", " + extraObjects;
    eng::LoadSceneText(scene(), "{\"objects\": [" + objects + "]}", "player test level", *assets);
    player = scene().Find("Player")->GetComponent<PlayerSystem::Player>();
    Frame();
  }
  game::Spawner& Spawner(const char* name = "Litter") { return *scene().Find(name)->GetComponent<game::Spawner>(); }
  game::CurrencyManager& Currency() { return *scene().Find("Currency")->GetComponent<game::CurrencyManager>(); }

  // A piece of a template placed into a spawner's list, as the spawner would.
  game::Piece& Place(const std::string& prefab, eng::Vec3 at, int level, const char* spawner = "Litter") {
    game::Spawner& s = Spawner(spawner);
    eng::GameObject* copy = scene().Instantiate(*assets->Prefab("prefabs/pieces/" + prefab + ".json"), &s.transform());
    copy->transform().SetPosition(at);
    auto* piece = copy->GetComponent<game::Piece>();
    piece->Init(&s, level);
    s.Pieces().push_back(piece);
    return *piece;
  }
  // Where the vacuum measures from, and a point d units ahead of it.
  eng::Vec3 Mouth() const { return player->reference.VacumePos()->position(); }
  void GiveTool(game::ToolKind kind = game::ToolKind::Vacume) {
    Quillfern::Managers::EventManager::OnPickTool(kind, nullptr, true);
  }
  void MovePlayer(eng::Vec3 to) { player->transform().SetPosition(to); }

  void Frame(float dt = kFrame) { engine.Frame(dt); }
  void Run(float seconds, float dt = kFrame) {
    for (float t = 0; t < seconds; t += dt) engine.Frame(dt);
  }
  bool Taken(const game::Piece& piece, const char* spawner = "Litter") {
    auto& list = Spawner(spawner).Pieces();
    return std::find(list.begin(), list.end(), &piece) == list.end();
  }
};

}  // namespace player_test
