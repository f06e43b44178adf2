// A level for the camera's tests: ground, the managers, the character from its prefab
// (held still, so only the test moves it), the camera rig prefab and any gate prefabs,
// on a 9:16 screen. Frames run at 1/64 s so summed times stay exact.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneLoader.h"
#include "game/camera/CameraFollow.h"
#include "game/core/EventManager.h"
#include "game/progression/GateSystem.h"
#include "tests/support/GameModules.h"

namespace camera_test {

using eng::Vec3;
using game::CameraFollow;
using game::GateSystem;
using Quillfern::Managers::EventManager;

inline constexpr float kFrame = 1.0f / 64;

inline std::string Xyz(Vec3 v) { return std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z); }

// A gate prefab placed in the level.
struct GateAt {
  std::string prefab;  // "TargetGate", "StarGate", ...
  Vec3 position;
};

// The explosions the rig asks for, with the frame of each.
struct Explosions {
  eng::Engine& engine;
  std::vector<GateSystem*> gates;
  std::vector<int64_t> frames;
  explicit Explosions(eng::Engine& e) : engine(e) { EventManager::ExplodeTarget.Subscribe(this, &Explosions::Heard); }
  ~Explosions() { EventManager::ExplodeTarget.Unsubscribe(this, &Explosions::Heard); }
  void Heard(GateSystem* gate) {
    gates.push_back(gate);
    frames.push_back(engine.time().frameCount);
  }
};

struct CameraWorld : ::testing::Test {
  eng::Engine engine;
  eng::Prefs& prefs = engine.Provide<eng::Prefs>(std::make_shared<eng::MemoryPrefs>());
  std::unique_ptr<eng::AssetLibrary> assets;
  Explosions explosions{engine};
  CameraFollow* rig = nullptr;

  CameraWorld() {
    test_support::InstallGameModules(engine);
    assets = std::make_unique<eng::AssetLibrary>(engine, "assets");
    engine.screen().width = 1080;
    engine.screen().height = 1920;
  }

  eng::Scene& scene() { return engine.activeScene(); }

  // The level with the character at `player` turned `turn` degrees about y. Runs one
  // frame, so everything has started.
  void Level(Vec3 player = {0, 0, 0}, float turn = 0, const std::vector<GateAt>& gates = {}) {
    std::string objects = R"(
      {"name": "Ground", "tag": "Ground", "transform": {"position": [0, -0.5, 0]},
       "components": [{"type": "BoxCollider", "size": [80, 1, 80]}]},
      {"name": "Managers", "components": [
        {"type": "GameManager", "currencyManager": {"ref": "Managers"}, "gameSettings": "settings/GameSettings.json"},
        {"type": "CurrencyManager"}, {"type": "EventManager"}]},
      {"prefab": "prefabs/Player.json", "name": "Player",
       "transform": {"position": [)" +
                          Xyz(player) + R"(], "rotation": [0, )" + std::to_string(turn) + R"(, 0]},
       "overrides": {".": {"Rigidbody": {"isKinematic": true, "useGravity": false},
                           "PlayerMachineManager": {"m_canAutoPickVacume": false}}}},
      {"prefab": "prefabs/camera/CameraRig.json", "name": "CameraRig"})";
    for (size_t i = 0; i < gates.size(); ++i)
      objects += R"(, {"prefab": "prefabs/gates/)" + gates[i].prefab + R"(.json", "name": "Gate)" + std::to_string(i) +
                 R"(", "transform": {"position": [)" + Xyz(gates[i].position) + "]}}";
    eng::LoadSceneText(scene(), "{\"objects\": [" + objects + "]}", "camera level", *assets);
    rig = scene().Find("CameraRig")->GetComponent<CameraFollow>();
    Frame();
  }

  GateSystem& Gate(int i = 0) { return *scene().Find("Gate" + std::to_string(i))->GetComponent<GateSystem>(); }
  eng::Transform& Player() { return scene().Find("Player")->transform(); }
  Vec3 RigAt() const { return rig->transform().position(); }
  Vec3 CameraLocal() const { return rig->camTrans->localPosition(); }
  eng::Animator& Shaker() { return *rig->camShaker; }

  void Frame() { engine.Frame(kFrame); }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) Frame();
  }
  // Past the opening fly-in: the rig sits on the character.
  void Settle() { Run(6); }
};

inline void ExpectNear(Vec3 got, Vec3 want, float tolerance, const std::string& what = "") {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
  EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

}  // namespace camera_test
