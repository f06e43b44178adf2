// Resources during a level and the progress toward its target.
#include "game/frame/CurrencyManager.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "game/core/EventManager.h"
#include "game/frame/GameManager.h"
#include "game/progression/GateSystem.h"
#include "tests/support/GameModules.h"

using namespace eng;
using game::CollectedMode;
using game::CurrencyManager;
using game::GameplayMode;
using Quillfern::Managers::EventManager;

namespace {

// Records the level-target reports for as long as it lives.
struct TargetProbe {
  // Counts the reports, so a test can tell a target reported once from one reported again.
  int reports = 0;
  game::GateSystem* gate = nullptr;
  // The event is static and keeps the probe's address. The destructor has to unsubscribe, or a
  // later Raise would call into a probe that has gone out of scope.
  TargetProbe() { EventManager::ReachedToTargetLevel.Subscribe(this, &TargetProbe::On); }
  ~TargetProbe() { EventManager::ReachedToTargetLevel.Unsubscribe(this, &TargetProbe::On); }
  void On(game::GateSystem* g) {
    ++reports;
    gate = g;
  }
};

// Fixture for one CurrencyManager. A test calls Begin, drives the manager through static events or
// direct calls, then reads the result from its getters and from the stored preferences. The engine
// is declared first because the members after it are initialised from it.
struct Currency : ::testing::Test {
  Engine engine;
  // Preferences held in memory, so each test starts from an empty save and can read back what the
  // manager stores.
  Prefs& prefs = engine.Provide<Prefs>(std::make_shared<MemoryPrefs>());
  eng::StringTable& strings = test_support::ProvideStrings(engine);
  CurrencyManager* currency = nullptr;

  // A level with its game manager and currency manager, started.
  void Begin(int savedGold = 0) {
    // Written before the manager exists, because the manager takes its opening balance from the
    // save when it starts.
    prefs.SetInt("Gold", savedGold);
    GameObject* o = engine.activeScene().CreateObject("Managers");
    auto* manager = o->AddComponent<Quillfern::Managers::GameManager>();
    manager->gameSettings = std::make_shared<Quillfern::Utilities::GameSettings>();
    // Sets what a collected coin is worth; the coin tests below count on 10 gold.
    manager->gameSettings->goldsPerCoin = 10;
    currency = o->AddComponent<CurrencyManager>();
    // One frame lets the components start. The tests read their first values after it.
    engine.Frame(0.02f);
  }
  // A positive amount adds to the mode's counter and a negative one takes from it. For Vacume a
  // negative amount is a sale of seeds.
  void Change(GameplayMode mode, int amount) { EventManager::CurrencyChanged.Raise(mode, amount); }
};

}  // namespace

// Tenths of gold are kept between sales while Golds() and the save show whole gold. From 7,
// selling 25 seeds gives 9.5, shown as 9, and selling 5 more gives 10. That last sale happens with
// no seeds held, so the pay follows the amount in the event, not the stock.
TEST_F(Currency, SellingSeedsPaysATenthOfAGoldEach) {
  Begin(7);
  Change(GameplayMode::Vacume, 25);
  EXPECT_EQ(currency->Seed(), 25);
  EXPECT_EQ(currency->Golds(), 7);
  Change(GameplayMode::Vacume, -25);
  EXPECT_EQ(currency->Seed(), 0);
  EXPECT_EQ(currency->Golds(), 9) << "2.5 gold more";
  EXPECT_EQ(prefs.GetInt("Gold"), 9);
  Change(GameplayMode::Vacume, -5);
  EXPECT_EQ(currency->Golds(), 10) << "the half gold kept adds up";
}

// With 10 seeds held and 30 sold, the payment is for all 30, which is 3 gold. Seed() stops at 0,
// while Collected() keeps the unfloored 10 - 30 = -20.
TEST_F(Currency, OverSellingFloorsTheSeedsButReportsTheRawCount) {
  Begin();
  Change(GameplayMode::Vacume, 10);
  Change(GameplayMode::Vacume, -30);
  EXPECT_EQ(currency->Golds(), 3);
  EXPECT_EQ(currency->Seed(), 0);
  EXPECT_EQ(currency->Collected(), -20);
}

// Collected() holds the raw result of the latest change, whichever mode it was: 4 after Dirt, 3
// after Plant, then 2 - 5 = -3 after Push. The counters themselves stay apart, so Seed() is still
// 4 at the end.
TEST_F(Currency, EachModeChangesItsOwnCounter) {
  Begin();
  Change(GameplayMode::Dirt, 4);
  EXPECT_EQ(currency->Seed(), 4) << "dirt counts as vacuumed";
  EXPECT_EQ(currency->Collected(), 4);
  Change(GameplayMode::Plant, 3);
  EXPECT_EQ(currency->Plant(), 3);
  EXPECT_EQ(currency->Collected(), 3);
  Change(GameplayMode::Push, 2);
  EXPECT_EQ(currency->Cleaned(), 2);
  Change(GameplayMode::Push, -5);
  EXPECT_EQ(currency->Cleaned(), 0);
  EXPECT_EQ(currency->Collected(), -3);
  EXPECT_EQ(currency->Seed(), 4);
  EXPECT_EQ(currency->Golds(), 0) << "only selling seeds pays";
}

// Gold goes 5, then 15 with the coin, then 16 with AddGold, which adds one. A collected Brick
// token leaves the brick count alone; OnGetBrick is what raises it.
TEST_F(Currency, TokensAndBricks) {
  Begin(5);
  EventManager::OnItemCollected(CollectedMode::Coin);
  EXPECT_EQ(currency->Golds(), 15);
  EXPECT_EQ(prefs.GetInt("Gold"), 15);
  EventManager::OnItemCollected(CollectedMode::Trash);
  EventManager::OnItemCollected(CollectedMode::Trash);
  EventManager::OnItemCollected(CollectedMode::Brick);
  EXPECT_EQ(currency->Trashes(), 2);
  EXPECT_EQ(currency->Bricks(), 0);
  // Asks for more than the 2 held: the count stops at 0 instead of going to -3.
  currency->UseTrashes(5);
  EXPECT_EQ(currency->Trashes(), 0);
  EventManager::OnGetBrick();
  EXPECT_EQ(currency->Bricks(), 1);
  currency->UseBricks();
  currency->UseBricks();
  EXPECT_EQ(currency->Bricks(), 0) << "never below zero";
  currency->AddGold();
  EXPECT_EQ(prefs.GetInt("Gold"), 16);
}

// The sale leaves a hidden half, so the balance is 120.5 when 150 is spent. The result is floored
// at zero both in memory and in the save, with no debt carried over.
TEST_F(Currency, SpendingMoreGoldThanHeldLeavesAndStoresZero) {
  Begin(120);
  Change(GameplayMode::Vacume, 5);
  Change(GameplayMode::Vacume, -5);  // 120.5
  EXPECT_EQ(currency->Golds(), 120);
  currency->UseGolds(150);
  EXPECT_EQ(currency->Golds(), 0);
  EXPECT_EQ(prefs.GetInt("Gold"), 0);
}

// Float gold lost whole coins near a billion: 82 sales came to -24 there, +77 from 0.
struct GoldFromAnyBalance : Currency, ::testing::WithParamInterface<int> {};

// Units run from 3 to 19 and repeat every 17 sales. Four full rounds of 187 and a last 14 sales
// worth 133 make 881 units, or 88.1 gold, so 88 whole gold is added whatever the starting balance.
TEST_P(GoldFromAnyBalance, SalesAndPurchasesComeOutTheSame) {
  const int start = GetParam();
  Begin(start);
  for (int sale = 0; sale < 82; ++sale) {
    const int units = 3 + sale % 17;  // 880 units in all
    Change(GameplayMode::Vacume, units);
    Change(GameplayMode::Vacume, -units);
  }
  EXPECT_EQ(currency->Golds(), start + 88);
  EXPECT_EQ(prefs.GetInt("Gold"), start + 88);
  // After 88.1 these 7 units give 88.8, still 88 in whole gold. The next 3 give 89.1 and tip it to
  // 89, which would not happen if the tenths were dropped at large balances.
  Change(GameplayMode::Vacume, -7);  // 0.7 more: the tenths still count
  Change(GameplayMode::Vacume, -3);
  EXPECT_EQ(currency->Golds(), start + 89);
  // The prices add up to 86, and the coin and AddGold bring 10 + 1. From a start of 0 the balance
  // falls from 89 to 3 at its lowest, so the floor at zero never takes part in the sum.
  for (int price : {36, 1, 9, 40}) currency->UseGolds(price);
  EventManager::OnItemCollected(CollectedMode::Coin);
  currency->AddGold();
  EXPECT_EQ(currency->Golds(), start + 89 - 86 + 11);
  EXPECT_EQ(prefs.GetInt("Gold"), start + 14);
}

// 16'777'217 is 2^24 + 1, the first whole number a 32-bit float cannot hold. The largest start
// leaves room for the 89 gold earned before the ceiling of 1'000'000'000.
INSTANTIATE_TEST_SUITE_P(Balances, GoldFromAnyBalance, ::testing::Values(0, 100'000, 16'777'217, 999'999'000));

// The coin would make 1'000'000'005, but the balance is cut to the ceiling when it is added.
// Spending 1 then gives 999'999'999, which shows that the 5 extra gold is not held back somewhere.
TEST_F(Currency, GoldStopsAtTheStoresCeiling) {
  Begin(999'999'995);
  EventManager::OnItemCollected(CollectedMode::Coin);
  EXPECT_EQ(currency->Golds(), 1'000'000'000);
  EXPECT_EQ(prefs.GetInt("Gold"), 1'000'000'000);
  currency->UseGolds(1);
  EXPECT_EQ(currency->Golds(), 999'999'999) << "the gold above the ceiling was never kept";
}

TEST_F(Currency, ProgressTextsPercentagesAndASingleTargetReport) {
  Begin();
  TargetProbe probe;
  GameObject* gateObject = engine.activeScene().CreateObject("TargetGate");
  auto* gate = gateObject->AddComponent<game::GateSystem>();
  // This gate is the one handed to the subscribers when the target is reached; probe.gate checks
  // it below.
  currency->AddTargetModeGate(gate);
  // SetTotal adds to the need instead of replacing it: 15 + 25 = 40.
  currency->SetTotal(15);
  currency->SetTotal(25);
  // Expected values after each delivery of 10. Past the need the text goes on counting, to "50 /
  // 40", while the percentage stays at 100 and the report is not repeated.
  struct Step {
    const char* text;
    int percent;
    int reports;
  } steps[] = {{"10 / 40", 25, 0}, {"20 / 40", 50, 0}, {"30 / 40", 75, 0}, {"40 / 40", 100, 1}, {"50 / 40", 100, 1}};
  for (auto& s : steps) {
    currency->DoProgress(10);
    EXPECT_EQ(currency->LevelTargetPresentMessage(), s.text);
    EXPECT_EQ(currency->LevelPresent100(), s.percent);
    EXPECT_EQ(probe.reports, s.reports) << s.text;
  }
  EXPECT_EQ(probe.gate, gate);
  EXPECT_FLOAT_EQ(currency->LevelPresent01(), 1);
}

// 999 of 1000 is 99.9 percent. Rounding it up would show a finished level with one delivery still
// open.
TEST_F(Currency, PercentDropsTheFraction) {
  Begin();
  currency->SetTotal(1000);
  currency->DoProgress(999);
  EXPECT_EQ(currency->LevelPresent100(), 99);
}

// With a need of 0 the share cannot be found by dividing. Zero progress gives 0 percent and no
// report, and a delivery of 2 gives 100 percent and one report.
TEST_F(Currency, WithNothingNeededOnlyADeliveryCountsAsReached) {
  Begin();
  TargetProbe probe;
  currency->DoProgress(0);
  EXPECT_EQ(currency->LevelPresent100(), 0);
  EXPECT_EQ(currency->LevelPresent01(), 0);
  EXPECT_EQ(probe.reports, 0);
  currency->DoProgress(2);
  EXPECT_EQ(currency->LevelPresent100(), 100);
  EXPECT_EQ(probe.reports, 1);
}

TEST_F(Currency, TheProgressTextFollowsEverySpawnerFromTheStartAndUpgradesLoadFromTheSave) {
  // The upgrade levels have to be in the save before Begin, since the manager loads them as it
  // starts.
  prefs.SetInt("ToolPower", 2);
  prefs.SetInt("CapacityLevel", 1);
  Begin();
  EXPECT_EQ(currency->ToolPower(), 2);
  EXPECT_EQ(currency->CapacityLevel(), 1);
  EXPECT_EQ(currency->LevelTargetPresentMessage(), "0 / 0") << "written when the manager starts";
  currency->SetTotal(40);  // a spawner finishing in the first frames
  EXPECT_EQ(currency->LevelTargetPresentMessage(), "0 / 40");
  engine.Frame(0.02f);
  EXPECT_EQ(currency->LevelTargetPresentMessage(), "0 / 40");
  currency->DoProgress(10);
  // The need grows to 40 + 60 = 100 after 10 were delivered, so the text and the percentage are
  // worked out again from the new total.
  currency->SetTotal(60);  // a larger field done laying out later
  EXPECT_EQ(currency->LevelTargetPresentMessage(), "10 / 100") << "the whole need, not the part laid out first";
  EXPECT_EQ(currency->LevelPresent100(), 10);

  // Each upgrade raises its level by one: capacity 1 to 2, power 2 to 3, range 0 to 1. The new
  // range is also written to the save.
  currency->UpgradeCapacity();
  currency->UpgradeToolPower();
  currency->UpgradeToolRange();
  EXPECT_EQ(currency->CapacityLevel(), 2);
  EXPECT_EQ(currency->ToolPower(), 3);
  EXPECT_EQ(currency->ToolRange(), 1);
  EXPECT_EQ(prefs.GetInt("ToolRange"), 1);
}

TEST_F(Currency, ADisabledManagerHearsNoMoreEvents) {
  Begin();
  currency->SetEnabled(false);
  Change(GameplayMode::Vacume, 5);
  EventManager::OnItemCollected(CollectedMode::Trash);
  EXPECT_EQ(currency->Seed(), 0);
  EXPECT_EQ(currency->Trashes(), 0);
  // Zero handlers means that disabling took the manager off the event, rather than leaving it
  // subscribed and ignoring the calls.
  EXPECT_EQ(EventManager::CurrencyChanged.HandlerCount(), 0u);
}
