// The boat ride that ends a level: the character walks onto the real pier prefab with
// the joystick held, jumps onto the boat and sails off. Frames of 1/64 s keep summed
// times exact.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/EventManager.h"
#include "game/player/BoatSystem.h"
#include "game/player/PlayerLocomotion.h"
#include "game/player/PlayerMachineManager.h"
#include "tests/game/player/PlayerWorld.h"

namespace {

using eng::Vec3;
using Quillfern::Managers::EventManager;

constexpr float kStep = 1.0f / 64;

// What the ride tells the rest of the game, with the game time of each raise.
struct Heard {
  eng::Engine& engine;
  std::vector<double> boarded, won;
  explicit Heard(eng::Engine& e) : engine(e) {
    EventManager::OnBoat.Subscribe(this, &Heard::Boat);
    EventManager::Success.Subscribe(this, &Heard::Success);
  }
  ~Heard() {
    EventManager::OnBoat.Unsubscribe(this, &Heard::Boat);
    EventManager::Success.Unsubscribe(this, &Heard::Success);
  }
  void Boat(PlayerSystem::BoatSystem*) { boarded.push_back(engine.gameTime()); }
  void Success() { won.push_back(engine.gameTime()); }
};

struct BoatRide : player_test::PlayerWorld {
  Heard heard{engine};
  eng::PointerState pointer;
  PlayerSystem::BoatSystem* boat = nullptr;
  eng::Transform* hull = nullptr;  // the object that sails

  // Ground, managers, a joystick, the character (with real physics) at the origin, a
  // spawner and the pier 2 units ahead, its port volume at z 6.4..9.
  void SetUp() override {
    const std::string objects = R"(
      {"name": "Ground", "tag": "Ground", "transform": {"position": [0, -0.5, 0]},
       "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
      {"name": "GameManager", "components": [{"type": "GameManager", "joystick": {"ref": "HUD/Joystick"},
                                              "gameSettings": "settings/GameSettings.json"}]},
      {"name": "Currency", "components": [{"type": "CurrencyManager"}]},
      {"name": "EventManager", "components": [{"type": "EventManager"}]},
      {"prefab": "prefabs/Player.json", "name": "Player",
       "overrides": {".": {"PlayerMachineManager": {"m_canAutoPickVacume": false}}}},
      {"prefab": "prefabs/pier/Pier.json", "name": "Pier", "transform": {"position": [0, 0, 2]}},
      )" + player_test::SpawnerJson("Litter") +
                                R"(,
      {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
        {"name": "Joystick", "components": [
           {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
           {"type": "Joystick", "joystickSize": 250, "joystickBound": {"ref": "HUD/Joystick/Base"},
            "joystickPointer": {"ref": "HUD/Joystick/Base/Knob"}}],
         "children": [{"name": "Base", "components": [{"type": "RectTransform", "sizeDelta": [250, 250]}, {"type": "Image"}],
                       "children": [{"name": "Knob", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]}]})";
    eng::LoadSceneText(scene(), "{\"objects\": [" + objects + "]}", "boat level", *assets);
    player = scene().Find("Player")->GetComponent<PlayerSystem::Player>();
    boat = scene().Find("Pier")->GetComponent<PlayerSystem::BoatSystem>();
    hull = &boat->BoatAnim()->transform();
    Step();
  }

  void Step() {
    eng::InputFrame input;
    input.pointer = pointer;
    engine.Frame(kStep, input);
    pointer.down = pointer.up = false;
  }
  void Steps(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) Step();
  }
  // Holds the joystick pushed up the screen, which walks the character along +z.
  void HoldForward() {
    pointer = {true, false, true, {540, 1400}};
    Step();
    pointer.position = {540, 1200};
  }
  void WalkUntilBoarded() {
    HoldForward();
    for (int i = 0; i < 5 * 64 && heard.boarded.empty(); ++i) Step();
    ASSERT_EQ(heard.boarded.size(), 1u) << "the walk never reached the port";
  }
  PlayerSystem::PlayerLocomotion& Locomotion() { return *player->GetComponent<PlayerSystem::PlayerLocomotion>(); }
  Vec3 CharacterAt() const { return player->transform().position(); }
  Vec3 BoatPointAt() const { return boat->BoatPoint()->position(); }
};

void ExpectNear(Vec3 got, Vec3 want, float tolerance, const char* what) {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
  EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

TEST_F(BoatRide, ThePortReactsOnceAndTheCharacterLandsOnTheBoat) {
  WalkUntilBoarded();
  EXPECT_FALSE(boat->GetComponent<eng::Collider>()->enabled()) << "the port volume switches off";
  EXPECT_TRUE(player->OnBoat());
  EXPECT_TRUE(Locomotion().OnBoatNow());
  EXPECT_TRUE(player->reference.Rb()->isKinematic());

  // Jump delay, the jump itself (1 / 1.2 s), and into the land delay: on the boat point.
  Steps(0.8f + 0.9f);
  EXPECT_EQ(player->transform().parent(), boat->BoatPoint());
  ExpectNear(CharacterAt(), BoatPointAt(), 1e-4f, "landed");
  auto* machines = player->GetComponent<PlayerSystem::PlayerMachineManager>();
  EXPECT_EQ(machines->Countainer()->transform().parent(), boat->CountainerPoint());
  EXPECT_EQ(machines->Tool()->transform().parent(), boat->BoatPoint());
  ExpectNear(machines->Countainer()->transform().position(), boat->CountainerPoint()->position(), 1e-4f,
             "the container sits on its point");

  // Leaving the volume and coming back through it (the boat carries the character off)
  // raises nothing more.
  Steps(10);
  EXPECT_EQ(heard.boarded.size(), 1u);
}

TEST_F(BoatRide, TheLevelIsWonAThirdOfASecondAfterSettingOffAndTheBoatStopsTwentyUnitsOn) {
  WalkUntilBoarded();
  const Vec3 start = hull->position();
  double setOff = -1;
  for (int i = 0; i < 40 * 64 && setOff < 0; ++i) {
    Step();
    if (hull->position().z != start.z) setOff = engine.gameTime() - kStep;  // moved in this frame
  }
  ASSERT_GE(setOff, 0) << "the boat never set off";
  EXPECT_NEAR(setOff - heard.boarded[0], 0.8 + 1 / 1.2 + 0.8, 2 * kStep) << "jump delay, jump, land delay";

  Steps(1);
  ASSERT_EQ(heard.won.size(), 1u);
  EXPECT_NEAR(heard.won[0] - setOff, 0.01 / 0.03, 2 * kStep);
  EXPECT_TRUE(Locomotion().Success());

  // The step grows with the sail's progress, so the boat arrives well before the
  // progress is full (about 33 s) and stays there.
  Steps(12);
  EXPECT_EQ(hull->position(), start + Vec3(0, 0, 20));
  EXPECT_FALSE(engine.log().Contains("End!...", eng::LogLevel::Info)) << "the sail's progress is not full yet";
  Steps(22);
  EXPECT_EQ(hull->position(), start + Vec3(0, 0, 20));
  ExpectNear(CharacterAt(), BoatPointAt(), 1e-4f, "still aboard");
  EXPECT_EQ(heard.won.size(), 1u) << "won once per ride";
  EXPECT_TRUE(engine.log().Contains("End!...", eng::LogLevel::Info));
}

TEST_F(BoatRide, DuringTheRideTheJoystickMovesNothingAndNothingIsCollected) {
  GiveTool();
  game::Piece& before = Place("Leaf", {0, 0, 1.5f}, 0);
  WalkUntilBoarded();
  EXPECT_TRUE(Taken(before)) << "the setup collects while walking";

  // The joystick stays pushed the whole ride.
  for (int i = 0; i < 6 * 64; ++i) {
    if (i == 32) Place("Leaf", CharacterAt() + Vec3(0, 0, 1), 0);
    Step();
    if (player->transform().parent() == boat->BoatPoint())
      ExpectNear(CharacterAt(), BoatPointAt(), 1e-4f, "on the boat point");
  }
  EXPECT_EQ(Spawner().Pieces().size(), 1u) << "the piece next to the character stays";
  EXPECT_EQ(player->transform().parent(), boat->BoatPoint());
  EXPECT_EQ(player->reference.Rb()->velocity(), Vec3(0));
}

}  // namespace
