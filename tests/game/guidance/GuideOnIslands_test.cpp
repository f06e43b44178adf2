// The guide on the shipped islands: for each island and each phase of it, what the
// arrow points at. A phase is set up as the play would leave it (the counts, the gold,
// the container, a gate reached), then the guide is given a second to follow.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraFollow.h"
#include "game/core/EventManager.h"
#include "game/frame/CurrencyManager.h"
#include "game/frame/GameManager.h"
#include "game/guidance/ArrowGuideLine.h"
#include "game/guidance/Tutorial.h"
#include "game/pieces/Piece.h"
#include "game/pieces/Spawner.h"
#include "game/player/Player.h"
#include "game/progression/GateSystem.h"
#include "game/stations/BrickMachine.h"
#include "game/stations/IdleMachine.h"
#include "game/stations/Station.h"
#include "game/ui/KeepOnScreen.h"
#include "game/ui/UiManager.h"
#include "tests/support/GameModules.h"

namespace {

using eng::Vec3;
using Quillfern::Managers::EventManager;
using TutorialSystem::ArrowGuideLine;
using TutorialSystem::Goal;

constexpr float kFrame = 1.0f / 60;

struct Island {
  eng::Engine engine;
  std::unique_ptr<eng::AssetLibrary> assets;
  ArrowGuideLine* guide = nullptr;
  game::CurrencyManager* currency = nullptr;

  explicit Island(int level, bool tool = true) {
    test_support::InstallGameModules(engine);
    engine.Provide<eng::Prefs>(std::make_shared<eng::MemoryPrefs>());
    assets = std::make_unique<eng::AssetLibrary>(engine, "assets");
    engine.NewScene("Level" + std::to_string(level), level);
    eng::LoadSceneFile(scene(), "assets/scenes/Level" + std::to_string(level) + ".json", *assets);
    Run(0.5f);  // the spawners lay out their pieces
    guide = scene().FindObjectOfType<ArrowGuideLine>();
    currency = Quillfern::Managers::GameManager::instance->CurrencyManager();
    // The character stands where it starts, the tool in hand.
    if (!tool) return;
    EventManager::OnPickTool(game::ToolKind::Vacume, nullptr, true);
    Run(0.6f);
  }

  eng::Scene& scene() { return engine.activeScene(); }
  PlayerSystem::Player& Player() { return *scene().FindObjectOfType<PlayerSystem::Player>(); }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) engine.Frame(kFrame);
  }
  game::GateSystem& Gate(const char* name) { return *scene().Find(name)->GetComponent<game::GateSystem>(); }

  // Phases.
  void Gold(int gold) {
    for (int i = 0; i < gold; ++i) currency->AddGold();
  }
  void Trashes(int n) {
    for (int i = 0; i < n; ++i) EventManager::OnItemCollected(game::CollectedMode::Trash);
  }
  void Bricks(int n) {
    for (int i = 0; i < n; ++i) currency->GetBricks();
  }
  void BricksWaiting(int n) {
    auto* machine = scene().FindObjectOfType<game::BrickMachine>();
    for (int i = 0; i < n; ++i) machine->bricks.emplace_back(scene().CreateObject("Waiting"));
  }
  void TargetReached() { EventManager::OnReachLevelTarget(&Gate("TargetGate")); }
  void BuildPhase() {
    TargetReached();
    Gate("TargetGate").Explode(&Gate("TargetGate"));
  }
  void StarGateOpen() { Gate("StarGate").Explode(&Gate("StarGate")); }
  // Litter handed over until the container is full, as a machine would.
  void Full() {
    auto* spawner = scene().FindObjectOfType<game::Spawner>();
    while (Player().CountainerIsNotFull() && !spawner->Pieces().empty()) {
      game::Piece* piece = spawner->Pieces().back();
      spawner->Take(*piece);
      Player().OnCollectFromMachine(piece);
    }
  }
  // Every needed piece gone but a few.
  void LeaveOnly(int left) {
    for (auto* spawner : scene().FindObjectsOfType<game::Spawner>()) {
      if (spawner->Optional()) continue;
      auto& pieces = spawner->Pieces();
      while (static_cast<int>(pieces.size()) > left) {
        scene().Destroy(&pieces.back()->gameObject());
        pieces.pop_back();
      }
      left -= static_cast<int>(pieces.size());
    }
  }
  // A seed from the garden's machine, in the container.
  void CarrySeed() {
    auto* machine = scene().FindObjectOfType<game::IdleMachine>(true);
    eng::GameObject* copy = scene().Instantiate(machine->pieceSam->gameObject(), Vec3(0), eng::Identity(), nullptr);
    auto* seed = copy->GetComponent<game::Piece>();
    seed->Init(nullptr, 0);
    Player().OnCollectFromMachine(seed);
  }
  void MachineStocked() { Run(25); }
  // The needed pieces still on the ground, handed into the container.
  void CarryTheRest() {
    for (auto* spawner : scene().FindObjectsOfType<game::Spawner>()) {
      if (spawner->Optional()) continue;
      while (!spawner->Pieces().empty()) {
        game::Piece* piece = spawner->Pieces().back();
        spawner->Take(*piece);
        Player().OnCollectFromMachine(piece);
      }
    }
  }  // the machine makes a piece every two seconds
};

struct Case {
  int level;
  const char* phase;
  std::function<void(Island&)> setUp;
  Goal goal;
  const char* at;  // the object pointed at, where one is named
};

}  // namespace

TEST(GuideOnIslands, PointsAtTheGoalOfEveryPhase) {
  const Case cases[] = {
      {1, "first island, litter everywhere: its hints teach", [](Island&) {}, Goal::None, nullptr},
      {1, "first island, the last pieces", [](Island& i) { i.LeaveOnly(3); }, Goal::Litter, nullptr},
      {3, "litter to collect", [](Island&) {}, Goal::Litter, nullptr},
      {3, "container full", [](Island& i) { i.Full(); }, Goal::Station, nullptr},
      {3, "target reached", [](Island& i) { i.TargetReached(); }, Goal::Boat, nullptr},
      {2, "a way gate paid with trash", [](Island&) {}, Goal::Trash, nullptr},
      {2, "trash enough for the gate", [](Island& i) { i.Trashes(3); }, Goal::WayGate, "WayGate"},
      {4, "after the target gate the disc's trash", [](Island& i) { i.BuildPhase(); }, Goal::Trash, nullptr},
      {4, "trash carried, the star gate open", [](Island& i) { i.BuildPhase(), i.StarGateOpen(), i.Trashes(4); },
       Goal::BrickDrop, nullptr},
      {4, "bricks waiting", [](Island& i) { i.BuildPhase(), i.StarGateOpen(), i.BricksWaiting(2); }, Goal::BrickPickup,
       nullptr},
      {4, "bricks carried", [](Island& i) { i.BuildPhase(), i.StarGateOpen(), i.Bricks(3); }, Goal::Zone, nullptr},
      {5, "gold for the robots", [](Island& i) { i.Gold(30); }, Goal::LockPad, nullptr},
      {5, "the idle machine's stock", [](Island& i) { i.MachineStocked(); }, Goal::IdleMachine, nullptr},
      {5, "the island's last pieces in the tank, the machine full",
       [](Island& i) { i.MachineStocked(), i.LeaveOnly(2), i.CarryTheRest(); }, Goal::Station, nullptr},
      {5, "no gold, nothing made yet", [](Island&) {}, Goal::Litter, nullptr},
      {8, "gold for the seed machine", [](Island& i) { i.Gold(20); }, Goal::LockPad, "SeedPad"},
      {8, "seeds carried", [](Island& i) { i.CarrySeed(), i.Run(1); }, Goal::GardenBed, "GardenBed"},
      {10, "after the target gate the disc's trash", [](Island& i) { i.BuildPhase(); }, Goal::Trash, nullptr},
      {10, "gold for the robots", [](Island& i) { i.Gold(40); }, Goal::LockPad, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("island " + std::to_string(c.level) + ": " + c.phase);
    Island island(c.level);
    ASSERT_NE(island.guide, nullptr);
    c.setUp(island);
    island.Run(1);
    EXPECT_EQ(eng::EnumName(island.guide->CurrentGoal()), std::string(eng::EnumName(c.goal)));
    if (!c.at) continue;
    const Vec3 goal = island.scene().Find(c.at)->transform().position();
    const Vec3 marker = island.guide->marker->transform().position();
    EXPECT_LT(glm::length(eng::Vec2(goal.x - marker.x, goal.z - marker.z)), 2.0f) << "the marker goes to " << c.at;
  }
}

// Island 5's machine makes a piece every 2.25 s: calling at every 5 pieces it turned the
// arrow back to it every 11 s. Emptied, it calls again only once full.
TEST(GuideOnIslands, AnEmptiedMachineCallsAgainOnlyOnceFull) {
  Island island(5);
  auto* machine = island.scene().FindObjectOfType<game::IdleMachine>();
  ASSERT_NE(machine, nullptr);
  island.MachineStocked();
  island.Run(1);
  ASSERT_EQ(eng::EnumName(island.guide->CurrentGoal()), std::string("IdleMachine"));
  auto* body = island.Player().GetComponent<eng::CapsuleCollider>();
  machine->OnTriggerEnter(*body);
  for (int i = 0; i < 20 && machine->Stock() > 0; ++i) island.Run(0.5f);
  machine->OnTriggerExit(*body);
  ASSERT_EQ(machine->Stock(), 0) << "the player took it all";
  island.Run(1);
  EXPECT_EQ(eng::EnumName(island.guide->CurrentGoal()), std::string("Litter"));
  island.Run(12);
  ASSERT_GE(machine->Stock(), 5);
  EXPECT_EQ(eng::EnumName(island.guide->CurrentGoal()), std::string("Litter")) << "half full, it waits";
  island.Run(12);
  ASSERT_EQ(machine->Stock(), machine->MachineCapacity());
  EXPECT_EQ(eng::EnumName(island.guide->CurrentGoal()), std::string("IdleMachine")) << "full, it calls";
}

// The banner sat right over the gate's tip as the player walked up, and over the gate
// while the camera showed it: it steps aside, and comes back as it was.
TEST(HintsOnIslands, ABannerStepsAsideAtAClosedGateAndWhileTheCameraShowsOne) {
  Island island(1, false);
  auto* banner = island.scene().Find("Tutorial/Hints/Walk")->GetComponent<TutorialSystem::Tutorial>();
  banner->ShowAgain();
  ASSERT_TRUE(banner->gameObject().activeSelf());
  auto& character = island.Player().transform();
  const Vec3 start = character.position();

  character.SetPosition({0, 0, 3});  // the gate's tip opens within 10 units
  island.Run(2.5f);
  EXPECT_FALSE(banner->gameObject().activeSelf()) << "walking up to the gate";
  EXPECT_TRUE(banner->Visible()) << "still meant to be seen";
  character.SetPosition(start);
  island.Run(2.5f);
  EXPECT_TRUE(banner->gameObject().activeSelf()) << "back once away";

  EventManager::OnReachLevelTarget(&island.Gate("TargetGate"));
  island.Run(0.2f);
  ASSERT_TRUE(island.scene().FindObjectOfType<game::CameraFollow>()->ShowingTargetGate());
  EXPECT_FALSE(banner->gameObject().activeSelf()) << "while the camera shows the gate";
  island.Run(8);
  EXPECT_TRUE(banner->gameObject().activeSelf()) << "after the show";
}

// Each island's new mechanic says how to start it.
TEST(HintsOnIslands, EachNewMechanicSaysHowToStartIt) {
  struct Case {
    int level;
    const char* says;
  } cases[] = {{5, "Buy robots here"}, {8, "Buy the seed machine"}, {10, "Buy robots here"}};
  for (const Case& c : cases) {
    Island island(c.level, false);
    bool said = false;
    for (auto* label : island.scene().FindObjectsOfType<eng::TextLabel>(true))
      said = said || label->text.find(c.says) != std::string::npos;
    for (auto* text : island.scene().FindObjectsOfType<eng::Text>(true))
      said = said || text->text.find(c.says) != std::string::npos;
    EXPECT_TRUE(said) << "island " << c.level << " says \"" << c.says << "\"";
  }
}

// Island 8's bed said how to get seeds but not what walking in it does: once the seed
// machine is bought the bed's sign says so, and the sign about buying goes.
TEST(HintsOnIslands, TheGardenBedSaysWhatWalkingInItDoesOnceTheSeedMachineIsBought) {
  Island island(8, false);
  auto signsAtTheBed = [&island](const std::string& says) {
    const Vec3 bed = island.scene().Find("GardenBed")->transform().position();
    int shown = 0;
    // Up, whether or not the camera sees it from here.
    for (auto* label : island.scene().FindObjectsOfType<eng::TextLabel>(true)) {
      if (!label->gameObject().activeInHierarchy()) continue;
      // Where the sign stands, before it slides in to be read whole.
      const eng::Transform* sign = label->transform().parent();
      const auto* keep = sign ? sign->gameObject().GetComponent<game::KeepOnScreen>() : nullptr;
      const Vec3 at =
          keep && sign->parent() ? sign->parent()->TransformPoint(keep->home) : label->transform().position();
      const bool near = glm::length(eng::Vec2(at.x - bed.x, at.z - bed.z)) < 6;
      shown += near && label->text.find(says) != std::string::npos ? 1 : 0;
    }
    return shown;
  };
  EXPECT_EQ(signsAtTheBed("Buy the seed machine"), 1);
  EXPECT_EQ(signsAtTheBed("Walk in the bed"), 0) << "nothing to plant yet";

  island.Gold(20);
  auto* machine = island.scene().Find("SeedMachine")->GetComponent<game::Station>();
  auto* hud = island.scene().FindObjectOfType<game::UiManager>();
  hud->OnUnlockStation(machine->mode, machine, true);
  hud->OnUnlockStation();
  island.Run(3);
  ASSERT_TRUE(machine->gameObject().activeSelf()) << "bought";
  EXPECT_EQ(signsAtTheBed("Walk in the bed"), 1);
  EXPECT_EQ(signsAtTheBed("Buy the seed machine"), 0) << "bought already";
}
