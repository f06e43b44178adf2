// The tutorial's hints: each start condition shows its hint once, each end condition
// hides it once, an end that comes first keeps the hint from ever showing, and hints
// that teach buying stay away on a save that has bought an upgrade.
#include <functional>

#include "engine/scene/SceneLoadError.h"
#include "game/core/SaveSystem.h"
#include "game/frame/CurrencyManager.h"
#include "game/frame/GameManager.h"
#include "tests/game/guidance/GuidanceWorld.h"

namespace guidance_test {
namespace {

using game::CollectedMode;
using game::StationMode;

struct TutorialWorld : GuidanceWorld {
  Tutorial& Hint(const std::string& name) { return *scene().Find("Tutorial/" + name)->GetComponent<Tutorial>(); }
  bool Visible(const std::string& name) { return scene().Find("Tutorial/" + name)->activeSelf(); }
  void Enter(const std::string& station, bool enter) {
    EventManager::OnStationPosition({0, 0, 0}, enter, StationAt(station));
  }
  void BuyUpgrade() { Quillfern::Utilities::SaveSystem(engine).Upgraded(); }
  void Gold(int gold) {
    auto* currency = Quillfern::Managers::GameManager::instance->CurrencyManager();
    for (int i = 0; i < gold; ++i) currency->AddGold();
    Frame();
  }
};

// What makes a condition happen.
using Trigger = std::function<void(TutorialWorld&)>;
const Trigger kTool = [](TutorialWorld&) { EventManager::OnPickTool(game::ToolKind::Vacume, nullptr, true); };
const Trigger kSweeper = [](TutorialWorld&) { EventManager::OnPickTool(game::ToolKind::Sweeper, nullptr, true); };
const Trigger kFull = [](TutorialWorld&) { EventManager::OnCountainerFull(true); };
const Trigger kEmptied = [](TutorialWorld&) { EventManager::OnCountainerFull(false); };
// A sale that leaves gold enough for the cheapest upgrade at the station (Range, 25).
const Trigger kSoldEnough = [](TutorialWorld& w) {
  w.Gold(25);
  kEmptied(w);
};
const Trigger kExplode = [](TutorialWorld&) { EventManager::OnExplodeGate(nullptr); };
const Trigger kCollect = [](TutorialWorld&) { EventManager::OnCollectSeeds(2); };
const Trigger kBoat = [](TutorialWorld&) { EventManager::OnEnterBoat(nullptr); };
const Trigger kTrash = [](TutorialWorld&) { EventManager::OnItemCollected(CollectedMode::Trash); };
const Trigger kEnterSell = [](TutorialWorld& w) { w.Enter("Sell", true); };
const Trigger kLeaveSell = [](TutorialWorld& w) { w.Enter("Sell", false); };
const Trigger kEnterUpgrade = [](TutorialWorld& w) { w.Enter("UpgradePad", true); };
const Trigger kUpgradePad = [](TutorialWorld& w) {
  EventManager::instance->EnterUnlockStation(StationMode::Upgrade, w.StationAt("UpgradePad"), true);
};
const Trigger kIdlePad = [](TutorialWorld& w) {
  EventManager::instance->EnterUnlockStation(StationMode::Idle, w.StationAt("IdlePad"), true);
};
const Trigger kBuyAndLeave = [](TutorialWorld& w) {
  w.BuyUpgrade();
  w.Enter("UpgradePad", false);
};

struct StartCase {
  const char* start;
  Trigger trigger;  // null: shown when the level starts
};

TEST_F(TutorialWorld, EachStartConditionShowsItsHintOnceAndOnlyThen) {
  const StartCase cases[] = {
      {"StartLevel", nullptr}, {"ToUnlockUpgrade", nullptr}, {"CountainerFull", kFull},  {"PickingTool", kTool},
      {"Explode", kExplode},   {"FirstSale", kSoldEnough},   {"Upgraded", kBuyAndLeave},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.start);
    store->DeleteAll();
    Level(TutorialText({{"Hint", Named(c.start), Named("OnPort")}, {"Other", Named("ToUnlockIdle"), Named("OnPort")}}));
    if (c.trigger) {
      EXPECT_FALSE(Visible("Hint")) << "before its condition";
      c.trigger(*this);
    }
    EXPECT_TRUE(Visible("Hint"));
    EXPECT_TRUE(Hint("Hint").showed);
    EXPECT_FALSE(Visible("Other")) << "no rule shows a ToUnlockIdle hint";
    kBoat(*this);
    EXPECT_FALSE(Visible("Hint")) << "its end hides it";
    if (c.trigger) c.trigger(*this);
    EXPECT_FALSE(Visible("Hint")) << "a second start does not bring it back";
  }
}

struct EndCase {
  const char* end;
  Trigger trigger;
  Trigger notEnding;  // a near miss that must leave the hint up; null if none
};

TEST_F(TutorialWorld, EachEndConditionHidesItsHintAndAHintEndedFirstNeverShows) {
  const Trigger kCoin = [](TutorialWorld&) { EventManager::OnItemCollected(CollectedMode::Coin); };
  const Trigger kLeaveUpgradeUnbought = [](TutorialWorld& w) { w.Enter("UpgradePad", false); };
  const Trigger kIdlePadLeft = [](TutorialWorld& w) {
    EventManager::instance->EnterUnlockStation(StationMode::Idle, w.StationAt("IdlePad"), false);
  };
  const EndCase cases[] = {
      {"PickingTool", kTool, nullptr},
      {"ReachToSellStation", kEnterSell, kEnterUpgrade},
      {"ReachToSellStation", kLeaveSell, nullptr},
      {"OnCollect", kCollect, kTrash},
      {"OnPort", kBoat, kExplode},
      {"UnlockUpgrade", kEnterUpgrade, kEnterSell},
      {"UnlockUpgrade", kUpgradePad, kIdlePad},
      {"UnlockIdle", kIdlePad, kIdlePadLeft},
      {"CleanATrash", kTrash, kCoin},
      {"CountainerEmptied", kEmptied, kFull},
      {"BoughtUpgrade", kBuyAndLeave, kLeaveUpgradeUnbought},
      {"GateOpened", kExplode, kTool},
      {"PickingSweeper", kSweeper, kTool},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.end);
    store->DeleteAll();
    Level(TutorialText({{"Shown", Named("Explode"), Named(c.end)}, {"Early", Named("Explode"), Named(c.end)}}));
    // "Early" meets its end before its start; "Shown" starts first.
    scene().Find("Tutorial/Shown")->GetComponent<Tutorial>()->Show();
    if (c.notEnding) {
      c.notEnding(*this);
      EXPECT_TRUE(Visible("Shown")) << "a near miss ends nothing";
    }
    c.trigger(*this);
    EXPECT_FALSE(Visible("Shown"));
    EXPECT_TRUE(Hint("Early").hided);
    kExplode(*this);
    EXPECT_FALSE(Visible("Early")) << "ended before it started: never shown";
    EXPECT_FALSE(Visible("Shown")) << "hidden for good";
  }
}

// No hint outlives its moment: not "Tank full" for an emptied tank or over the success
// panel, not "Spend your gold" once it is spent.
TEST_F(TutorialWorld, StaleHintsGo) {
  struct Case {
    const char* name;
    const char* start;
    const char* end;
    Trigger show, stale;
  } cases[] = {
      {"tank full, then the boat", "CountainerFull", "CountainerEmptied", kFull, kBoat},
      {"any hint at the boat", "StartLevel", "CleanATrash", nullptr, kBoat},
      {"spend your gold, then an upgrade bought at the station", "FirstSale", "BoughtUpgrade", kSoldEnough,
       [](TutorialWorld& w) { w.BuyUpgrade(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store->DeleteAll();
    Level(TutorialText({{"Hint", Named(c.start), Named(c.end)}}));
    if (c.show) c.show(*this);
    ASSERT_TRUE(Visible("Hint"));
    c.stale(*this);
    Frame();
    EXPECT_FALSE(Visible("Hint"));
  }
  store->DeleteAll();
  Level(TutorialText({{"Hint", Named("CountainerFull"), Named("OnPort")}}));
  kEmptied(*this);
  EXPECT_FALSE(Visible("Hint")) << "an emptied tank is not full";
}

TEST_F(TutorialWorld, BuyingHintsStayAwayOnASaveThatHasBoughtAnUpgrade) {
  for (const bool bought : {false, true}) {
    SCOPED_TRACE(bought ? "upgrade bought in an earlier level" : "fresh save");
    store->DeleteAll();
    if (bought) BuyUpgrade();
    Level(TutorialText({{"AtStart", Named("ToUnlockUpgrade"), Named("UnlockUpgrade")},
                        {"AfterSale", Named("FirstSale"), Named("BoughtUpgrade")}}));
    EXPECT_EQ(Visible("AtStart"), !bought);
    kSoldEnough(*this);
    EXPECT_EQ(Visible("AfterSale"), !bought);
  }
}

// "Spend your gold at the station" came at the first sale, 2 gold against upgrades from
// 25: it waits for the gold to cover the cheapest one there, whenever that comes.
TEST_F(TutorialWorld, TheSpendHintWaitsUntilTheGoldBuysAnUpgrade) {
  Level(TutorialText({{"Spend", Named("FirstSale"), Named("BoughtUpgrade")}}));
  Gold(2);
  kEmptied(*this);
  Frame();
  EXPECT_FALSE(Visible("Spend")) << "2 gold buys nothing";
  Gold(22);
  EXPECT_FALSE(Visible("Spend")) << "24 gold, the cheapest costs 25";
  Gold(1);
  EXPECT_TRUE(Visible("Spend")) << "25 gold buys the range";
  BuyUpgrade();
  Frame();
  EXPECT_FALSE(Visible("Spend")) << "gone with the purchase";
}

TEST_F(TutorialWorld, LeavingTheUpgradeStationUnboughtShowsAnUnlockUpgradeHintOnlyIfNeverShown) {
  Level(TutorialText({{"Fresh", Named("ToUnlockIdle"), Named("UnlockUpgrade")}}));
  Enter("UpgradePad", false);  // e.g. the level starts with the player on the pad
  EXPECT_TRUE(Visible("Fresh"));
  Enter("UpgradePad", true);
  EXPECT_FALSE(Visible("Fresh"));
  Enter("UpgradePad", false);
  EXPECT_FALSE(Visible("Fresh")) << "done: leaving again does not bring it back";
}

TEST_F(TutorialWorld, ShowAgainBringsBackAHiddenHintAndLetsItHideOnceMore) {
  Level(TutorialText({{"Hint", Named("StartLevel"), Named("OnCollect")}}));
  kCollect(*this);
  ASSERT_FALSE(Visible("Hint"));
  Hint("Hint").ShowAgain();
  EXPECT_TRUE(Visible("Hint"));
  kCollect(*this);
  EXPECT_FALSE(Visible("Hint"));
}

TEST_F(TutorialWorld, HintsAreTheDirectChildrenWithATutorialInOrder) {
  Level(R"({"name": "Tutorial", "components": [{"type": "TutorialManager"}], "children": [
      {"name": "B", "components": [{"type": "Tutorial", "startMode": "StartLevel", "endMode": "OnPort"}]},
      {"name": "Frame", "children": [
        {"name": "Nested", "components": [{"type": "Tutorial", "startMode": "StartLevel", "endMode": "OnPort"}]}]},
      {"name": "A", "components": [{"type": "Tutorial", "startMode": "Explode", "endMode": "OnPort"}]}]})");
  auto& manager = *scene().Find("Tutorial")->GetComponent<TutorialSystem::TutorialManager>();
  ASSERT_EQ(manager.Tutorials().size(), 2u);
  EXPECT_EQ(manager.Tutorials()[0]->name(), "B");
  EXPECT_EQ(manager.Tutorials()[1]->name(), "A");
  EXPECT_TRUE(scene().Find("Tutorial/Frame")->activeSelf()) << "a child without a hint is left alone";
}

// A condition number beyond the named ones is refused with the level, naming the hint
// and the field, so no hint waits on a condition that can never come.
TEST_F(TutorialWorld, AnUnknownConditionIsALoadErrorNamingTheHintAndTheField) {
  const auto loadError = [&](const std::string& text) -> std::string {
    try {
      Level(text);
    } catch (const eng::SceneLoadError& e) {
      return e.what();
    }
    return "(loaded)";
  };
  const std::string odd = loadError(TutorialText({{"Odd", "17", Named("OnPort")}}));
  EXPECT_NE(odd.find("object \"Tutorial/Odd\", field \"Tutorial.startMode\": no value of this enumeration is 17"),
            std::string::npos)
      << odd;
  const std::string bad = loadError(TutorialText({{"Bad", Named("StartLevel"), "-3"}}));
  EXPECT_NE(bad.find("object \"Tutorial/Bad\", field \"Tutorial.endMode\""), std::string::npos) << bad;
  Level(TutorialText({{"Good", Named("StartLevel"), Named("OnPort")}}));
  EXPECT_TRUE(Visible("Good"));
}

// Once the whole list has been played, the levels drawn at random have all been met:
// their hints, shown at the start or by an event, stay away.
TEST_F(TutorialWorld, ALevelDrawnAtRandomShowsNoHints) {
  const std::string hints = TutorialText({{"Start", Named("StartLevel"), Named("OnPort")},
                                          {"Full", Named("CountainerFull"), Named("OnPort")},
                                          {"Tool", Named("PickingTool"), Named("OnPort")}});
  Level(hints);
  ASSERT_TRUE(Visible("Start")) << "the first visit teaches";
  Quillfern::Utilities::SaveSystem(engine).SetAllGamesPlayed(engine.sceneCount());
  Level(hints);
  kFull(*this);
  kTool(*this);
  for (const char* hint : {"Start", "Full", "Tool"}) EXPECT_FALSE(Visible(hint)) << hint;
}

TEST_F(TutorialWorld, AMisspelledConditionIsALoadErrorNamingTheObjectAndField) {
  try {
    Level(TutorialText({{"Typo", Named("StartLevle"), Named("OnPort")}}));
    FAIL() << "loaded";
  } catch (const eng::SceneLoadError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("Tutorial/Typo"), std::string::npos) << message;
    EXPECT_NE(message.find("Tutorial.startMode"), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace guidance_test
