// Unloading at a collecting station: the pacing of the steps, leaving mid-way, what is
// paid and what counts towards the target, and the flight to the drop point.
#include <gtest/gtest.h>

#include "engine/core/Haptics.h"
#include "game/core/Vibration.h"
#include "game/core/VibrationManager.h"
#include "game/stations/PlayerCollider.h"
#include "tests/game/player/PlayerWorld.h"

using eng::Vec3;
using game::GameplayMode;
using Quillfern::Managers::EventManager;

namespace {

// At 1/128 s, twice the frame time is about 0.016 s, less than the 0.02 s between the two step
// delays, so the tolerance can tell them apart. The usual 0.125 s frame is longer than both delays
// and would hide them.
constexpr float kFine = 1.0f / 128;  // frames short enough to see the step delays

// Records the negative currency changes, which are the load going out, with the time of each.
// Positive changes are ignored, so filling the container leaves no entries.
struct UnloadLog : eng::Component {
  struct Step {
    GameplayMode mode;
    int amount;
    float at;
  };
  std::vector<Step> steps;
  void Start() override { EventManager::CurrencyChanged.Subscribe(this, &UnloadLog::Changed); }
  void OnDisable() override { EventManager::CurrencyChanged.Unsubscribe(this, &UnloadLog::Changed); }
  void Changed(GameplayMode mode, int amount) {
    if (amount < 0) steps.push_back({mode, amount, time().time});
  }
};

// Fills the container, puts the character in a station by setting the contact flags by hand, and
// reads the unloading steps from the log. The usual order is Carry, Enter, some frames, then
// Leave; the flags take effect as frames run.
struct Unloading : player_test::PlayerWorld {
  game::PlayerCollider* contacts = nullptr;
  UnloadLog* log = nullptr;
  const Vec3 drop{6, 0, 6};

  void SetUp() override {
    Load(player_test::SpawnerJson("Litter") + ", " + player_test::SpawnerJson("Extra", true));
    contacts = player->GetComponent<game::PlayerCollider>();
    ASSERT_NE(contacts, nullptr);
    log = scene().CreateObject("Log")->AddComponent<UnloadLog>();
    Frame();
  }
  // n level-0 pieces handed over and arrived in the container.
  void Carry(int n, const char* spawner = "Litter") {
    for (int i = 0; i < n; ++i) {
      game::Piece& piece = Place("Can", {9, 0.05f, 9}, 0, spawner);
      // Place has just added the piece to the end of the spawner's list. It is taken off again
      // because it now belongs to the player's load.
      Spawner(spawner).Pieces().pop_back();
      player->OnCollectFromMachine(&piece);
    }
    Run(0.5f);
    // Expects exactly n pieces, so Carry needs an empty container and a character outside any
    // collecting station, where the load would drain during the wait.
    ASSERT_EQ(player->Pieces().size(), static_cast<size_t>(n));
  }
  // No frame runs between these assignments, so the player never sees a station with an old mode
  // or position.
  void Enter(game::StationMode mode = game::StationMode::Collecter) {
    contacts->inStation = true;
    contacts->mode = mode;
    contacts->stationPosition = drop;
  }
  void Leave() { contacts->inStation = false; }
  std::vector<int> Amounts() const {
    std::vector<int> a;
    for (auto& s : log->steps) a.push_back(s.amount);
    return a;
  }
  void RunFine(float seconds) { Run(seconds, kFine); }
};

std::vector<int> Repeat(int value, int times, std::vector<int> then = {}) {
  std::vector<int> v(static_cast<size_t>(times), value);
  v.insert(v.end(), then.begin(), then.end());
  return v;
}

}  // namespace

// Large steps take the bulk and single pieces the remainder: 95 is 31 * 3 + 2 and 200 is 33 * 6 +
// 2, while 10 goes one by one.
TEST_F(Unloading, StepsGrowWithTheLoad) {
  struct Case {
    int pieces;
    std::vector<int> steps;
    int large;  // steps 0.05 s apart; the rest 0.03 s
  } cases[] = {
      {10, Repeat(-1, 10), 0},
      {95, Repeat(-3, 31, {-1, -1}), 31},
      {200, Repeat(-6, 33, {-1, -1}), 33},
  };
  for (auto& c : cases) {
    const std::string what = std::to_string(c.pieces) + " pieces";
    Carry(c.pieces);
    log->steps.clear();
    Enter();
    RunFine(3);
    Leave();
    EXPECT_EQ(Amounts(), c.steps) << what;
    EXPECT_TRUE(player->Pieces().empty()) << what;
    for (size_t i = 1; i < log->steps.size(); ++i) {
      const float gap = log->steps[i].at - log->steps[i - 1].at;
      // The delay belongs to the step before the gap. With 31 large steps, gap 31 lies between the
      // last large step and the first small one and is still 0.05 s.
      const float want = static_cast<int>(i) <= c.large ? 0.05f : 0.03f;
      EXPECT_NEAR(gap, want, 2 * kFine) << what << ", step " << i;
    }
    Run(1);  // the last flights land
  }
  // The three loads add up: 10 + 95 + 200.
  EXPECT_EQ(Currency().Dirts(), 305) << "every piece counted towards the target";
  EXPECT_EQ(Currency().Collected(), 0);
}

// In 0.12 s steps can leave at about 0, 0.05 and 0.10 s, hence at least two. One more may already
// be under way when the character leaves, and it still takes its full three pieces.
TEST_F(Unloading, LeavingDuringTheLargeStepsKeepsTheRest) {
  Carry(95);
  Enter();
  RunFine(0.12f);
  Leave();
  const size_t stepsBefore = log->steps.size();
  ASSERT_GE(stepsBefore, 2u);
  RunFine(1);
  EXPECT_LE(log->steps.size(), stepsBefore + 1) << "at most the step under way";
  for (int a : Amounts()) EXPECT_EQ(a, -3);
  EXPECT_EQ(player->Pieces().size(), 95 - 3 * log->steps.size()) << "the rest stays in the container";
}

TEST_F(Unloading, OnceTheSmallStepsBeginTheWholeLoadGoes) {
  Carry(10);
  Enter();
  RunFine(0.04f);
  Leave();
  RunFine(1);
  EXPECT_TRUE(player->Pieces().empty());
  EXPECT_EQ(Amounts(), Repeat(-1, 10));
}

// The character stays in the station while the mode changes. Half a second would be ample for five
// single steps, so an unchanged load means that none began.
TEST_F(Unloading, OnlyACollectingStationTakesTheLoad) {
  Carry(5);
  for (auto mode : {game::StationMode::Shop, game::StationMode::Upgrade, game::StationMode::Idle,
                    game::StationMode::TrashToBrick}) {
    Enter(mode);
    Run(0.5f);
    EXPECT_EQ(player->Pieces().size(), 5u) << eng::EnumName(mode);
  }
  EXPECT_TRUE(log->steps.empty());
}

// SetUp makes the Extra spawner optional. Its pieces leave in the same steps as the others, and
// ten units at a tenth of a gold give exactly 1.
TEST_F(Unloading, OptionalPiecesArePaidButNotCounted) {
  Carry(10, "Extra");
  Enter();
  Run(2);
  EXPECT_EQ(Amounts(), Repeat(-1, 10));
  EXPECT_EQ(Currency().Dirts(), 0) << "nothing towards the target";
  EXPECT_EQ(Currency().Golds(), 1) << "a tenth of a gold per unit";
}

TEST_F(Unloading, OnePieceOfAStepFliesToTheDropPointAndIsRemoved) {
  Carry(3);
  // Keeps its own references, because the player's list shrinks as pieces leave. A reference turns
  // false once its piece is removed, which the last loop relies on.
  std::vector<eng::Ref<game::Piece>> carried(player->Pieces().begin(), player->Pieces().end());
  Enter();
  Frame();
  // One step is taken in this frame, although 0.125 s is longer than the delay between steps. The
  // piece taken is the last in the list.
  ASSERT_EQ(log->steps.size(), 1u);
  EXPECT_EQ(log->steps[0].mode, GameplayMode::Vacume);
  game::Piece* flying = carried.back().get();
  ASSERT_NE(flying, nullptr);
  EXPECT_TRUE(flying->gameObject().activeSelf());
  Run(0.25f);
  Leave();
  Run(0.5f);
  for (auto& p : carried) EXPECT_FALSE(p) << "removed after its flight";
  EXPECT_TRUE(player->reference.CountainerEmpty()) << "the display follows the landings";
}

TEST_F(Unloading, AnEmptyContainerInAStationWaitsForALoad) {
  Enter();
  Run(1);
  EXPECT_TRUE(log->steps.empty());
  // Leaving comes first, as the load would otherwise start to drain while Carry waits for it to
  // arrive.
  Leave();
  Carry(2);
  Enter();
  Run(0.5f);
  EXPECT_EQ(Amounts(), Repeat(-1, 2));
}

// Has no SetUp that loads the level, so the test can place the home point before the character
// starts up.
struct Home : player_test::PlayerWorld {};

TEST_F(Home, IsTheHomePointAtTheCharactersHeight) {
  eng::GameObject* home = scene().CreateObject("Home");
  home->SetTag("Home");
  home->transform().SetPosition({-4, 3, 2});
  Load();
  player->transform().SetPositionAndRotation({5, 0.5f, 5}, eng::Euler(0, 90, 0));
  player->ReturnToHome();
  // x and z come from the home point but the height stays the character's 0.5, not the point's 3.
  // The turn of 90 degrees is undone.
  EXPECT_EQ(player->transform().position(), Vec3(-4, 0.5f, 2));
  EXPECT_EQ(player->transform().rotation(), eng::Identity());
}

// A sale is felt once, as its last step leaves, not once a step; a sale cut short by
// walking off is not felt.
TEST_F(Unloading, AWholeSalePulsesOnceAndAPartSaleNot) {
  auto haptics = std::make_shared<eng::HapticsRecorder>();
  engine.Provide<eng::HapticsOutput>(haptics);
  scene().CreateObject("Haptics")->AddComponent<Quillfern::Managers::VibrationManager>()->Init();
  scene().CreateObject("Vibration")->AddComponent<Quillfern::Managers::Vibration>();
  Carry(95);
  // Drops anything felt while the container was being filled, so the counts below concern the sale
  // alone.
  haptics->Clear();
  Enter();
  RunFine(0.12f);
  Leave();
  RunFine(1);
  EXPECT_TRUE(haptics->pulses().empty()) << "left during the large steps";
  Run(9);  // past the gate's memory of any pulse
  Enter();
  RunFine(3);
  ASSERT_TRUE(player->Pieces().empty());
  EXPECT_GE(log->steps.size(), 20u);
  ASSERT_EQ(haptics->pulses().size(), 1u) << "one pulse for the sale's " << log->steps.size() << " steps";
  // Compares with the manager's own Soft pulse, so a change to its strength doesn't break the
  // test.
  EXPECT_EQ(haptics->pulses()[0].strength,
            Quillfern::Managers::VibrationManager::PulseOf(game::ImpactType::Soft)->strength);
}
