// What opens each kind of gate, what its label and tip say, and what it announces.
#include <string>

#include "tests/game/progression/GateWorld.h"

namespace gates_test {
namespace {

using game::CollectedMode;
using game::GameplayMode;

using Gates = GateWorld;

TEST_F(Gates, EachPrefabCarriesItsKindAndStartsShut) {
  struct Kind {
    const char* prefab;
    bool target, star, end;
    // Way and star gates start with their price, target and end gates with a percentage.
    const char* label;
  };
  for (const Kind& kind : {Kind{"WayGate", false, false, false, "300"}, Kind{"TargetGate", true, false, false, "0%"},
                           Kind{"StarGate", false, true, false, "10"}, Kind{"EndGate", false, false, true, "0%"}}) {
    // Level finds its gate by the name "Gate", so each prefab gets a fresh scene in which only one
    // object has that name.
    engine.NewScene("Island3", 3);
    GateSystem& gate = Level(kind.prefab);
    EXPECT_EQ(gate.TargetMode(), kind.target) << kind.prefab;
    EXPECT_EQ(gate.StarMode(), kind.star) << kind.prefab;
    EXPECT_EQ(gate.EndMode(), kind.end) << kind.prefab;
    EXPECT_EQ(Label(gate), kind.label) << kind.prefab;
    EXPECT_TRUE(gate.CompareTag("Gate")) << kind.prefab;
    EXPECT_EQ(gate.lockIcon->activeSelf(), kind.target) << kind.prefab;
    // The two icons exclude each other: the lock belongs to the target gate and the star to the
    // other three.
    EXPECT_NE(gate.starIcon->activeSelf(), kind.target) << kind.prefab;
    EXPECT_FALSE(gate.ArrowIcon->activeSelf()) << kind.prefab;
  }
}

TEST_F(Gates, WayGateShowsItsPriceAndTipNearbyAndOpensOnlyWhenPaid) {
  GateSystem& gate = Level("WayGate");
  EXPECT_EQ(Label(gate), "300");
  EXPECT_TRUE(gate.starIcon->activeSelf());
  EXPECT_FALSE(gate.lockIcon->activeSelf());
  EXPECT_FALSE(TipShown(gate));

  MovePlayer({3, 0, 4});  // about 5 units from the centre
  Run(3.5f);
  EXPECT_TRUE(TipShown(gate));
  EXPECT_EQ(Tip(gate), "Bring 300 trash bags here to open this gate");
  EXPECT_EQ(gate.tipPanel->transform().localScale(), Vec3(1));

  // The label is checked right after the call, the tip only after another run of frames. A price
  // of 1 also covers the singular "bag".
  gate.SetPrice(1);
  EXPECT_EQ(Label(gate), "1");
  Run(1.1f);
  EXPECT_EQ(Tip(gate), "Bring 1 trash bag here to open this gate");

  MovePlayer({0, 0, -5});
  Run(1.5f);
  EXPECT_FALSE(TipShown(gate));

  // A way gate listens to nothing: the camera's explosion event leaves it shut.
  EventManager::OnExplodeGate(&gate);
  EXPECT_FALSE(gate.Exploded());
  // The direct call opens a way gate, where the event just before it could not.
  gate.Explode(&gate);  // paid at the HUD
  EXPECT_TRUE(gate.Exploded());
}

TEST_F(Gates, TipShowingWhenTheGateExplodesIsHiddenAtTheNextCheckForGood) {
  // The player stands 4 units from the gate from the first frame, near enough for the tip, and
  // stays there, so distance can't be what hides it.
  GateSystem& gate = Level("WayGate", "{}", {0, 0, 6});
  Run(3);
  ASSERT_TRUE(TipShown(gate));
  gate.Explode(&gate);
  Run(1.5f);
  EXPECT_FALSE(TipShown(gate));
  // Three seconds were enough to bring the tip up at the start; the same time after the explosion
  // must not bring it back.
  Run(3);
  EXPECT_FALSE(TipShown(gate));
}

TEST_F(Gates, EndGateFollowsTheBuildZonesAndAnnouncesOnceAtAHundredPercent) {
  GateSystem& gate = Level("EndGate", "{}", {0, 0, 6});
  EXPECT_EQ(Label(gate), "0%");
  Run(3);
  EXPECT_EQ(Tip(gate), "Build the landmarks to open this gate");

  struct Step {
    float present;
    const char* label;
    size_t announcements;
  };
  // 0.994 is 99.4 %, shown as 99% and not yet announced. The second 1.0 repeats a full value and
  // must leave the count at one.
  for (const Step& step :
       {Step{0.5f, "50%", 0}, Step{0.994f, "99%", 0}, Step{1.0f, "100%", 1}, Step{1.0f, "100%", 1}}) {
    EventManager::OnStarsPresentChanged(step.present);
    EXPECT_EQ(Label(gate), step.label) << step.present;
    EXPECT_EQ(heard.announced.size(), step.announcements) << step.present;
  }
  EXPECT_EQ(heard.announced.front(), &gate);
  // Opening takes two steps: reaching the target only announces the gate, and it stays shut until
  // the explode event names it.
  EXPECT_FALSE(gate.Exploded());

  EventManager::OnExplodeGate(&gate);  // the camera has arrived
  EXPECT_TRUE(gate.Exploded());
}

TEST_F(Gates, StarGateAnnouncesOnceAtItsPriceWhateverComesAfter) {
  GateSystem& gate = Level("StarGate", R"({"price": 5})");
  EXPECT_EQ(Label(gate), "5");
  // It counts what is picked up and takes nothing: the tip asks for no delivery.
  MovePlayer({3, 0, 4});
  Run(3.5f);
  EXPECT_EQ(Tip(gate), "Pick up 5 trash bags to open this gate");
  // Four items of three kinds against a price of 5: coins, trash and bricks count alike, and the
  // gate is still one short.
  const CollectedMode kinds[] = {CollectedMode::Coin, CollectedMode::Trash, CollectedMode::Brick, CollectedMode::Coin};
  for (CollectedMode kind : kinds) EventManager::OnItemCollected(kind);
  EXPECT_TRUE(heard.announced.empty());

  EventManager::OnItemCollected(CollectedMode::Trash);
  EXPECT_EQ(heard.announced.size(), 1u);
  EventManager::OnExplodeGate(&gate);
  EXPECT_TRUE(gate.Exploded());
  EXPECT_EQ(heard.shakes.size(), 1u);

  // Later items are counted but announce nothing.
  EventManager::OnItemCollected(CollectedMode::Coin);
  EventManager::OnItemCollected(CollectedMode::Brick);
  EXPECT_EQ(heard.announced.size(), 1u);
  EventManager::OnExplodeGate(&gate);
  EXPECT_EQ(heard.shakes.size(), 1u);
  // The count keeps running after the opening: 5 items up to the price and 2 after it. The
  // repeated explode event adds no second shake.
  EXPECT_EQ(gate.collectedTrahses, 7);
}

// In the volume the HUD's panel tells what the gate wants; the tip says it no more.
TEST_F(Gates, ATargetGatesTipGivesWayToTheHudsPanelInItsVolume) {
  GateSystem& gate = Level("TargetGate", "{}", {0, 0, 6});
  Run(2.5f);
  ASSERT_TRUE(TipShown(gate));
  // The event is sent by hand and the player never moves, so the tip's going and coming back
  // follow from the event alone.
  EventManager::OnGate(true, &gate);
  Run(1.5f);
  EXPECT_FALSE(TipShown(gate)) << "standing at the panel";
  EventManager::OnGate(false, &gate);
  Run(1.5f);
  EXPECT_TRUE(TipShown(gate)) << "stepped out, still near";
}

TEST_F(Gates, TargetGateShowsTheLevelProgressAndLeavesItsArrowBehind) {
  GateSystem& gate = Level("TargetGate", "{}", {0, 0, 6});
  EXPECT_EQ(Label(gate), "0%");
  EXPECT_TRUE(gate.lockIcon->activeSelf());
  EXPECT_FALSE(gate.starIcon->activeSelf());
  Run(3);
  EXPECT_EQ(Tip(gate), "Sell all the litter to open this gate");

  game::CurrencyManager& currency = Currency();
  currency.SetTotal(8);
  currency.DoProgress(3);
  // Progress is booked first and the unload event sent after it, and only then is the label read.
  // 3 of 8 is 37.5 %, shown as 37%: the fraction is dropped, not rounded up.
  EventManager::OnUnload(GameplayMode::Vacume, -3);
  EXPECT_EQ(Label(gate), "37%");
  currency.DoProgress(5);  // the need is met: the currency manager names this gate
  EventManager::OnUnload(GameplayMode::Vacume, -5);
  EXPECT_EQ(Label(gate), "100%");
  ASSERT_EQ(heard.announced.size(), 1u);
  EXPECT_EQ(heard.announced.front(), &gate);

  eng::GameObject& arrow = *gate.ArrowIcon;
  // Taken before the explosion, because the arrow then loses its parent and has to keep its place
  // in the world.
  const Vec3 arrowAt = arrow.transform().position();
  EXPECT_FALSE(arrow.activeSelf());
  EventManager::OnExplodeGate(&gate);
  EXPECT_EQ(Label(gate), "100%");
  EXPECT_TRUE(arrow.activeSelf());
  EXPECT_EQ(arrow.transform().parent(), nullptr);
  EXPECT_EQ(arrow.transform().position(), arrowAt);
  EXPECT_EQ(heard.shakes, std::vector{game::CameraShakeMode::Heavy});
}

TEST_F(Gates, GateWithTwoFlagsTakesTheEndGateTipAndExplodesOnce) {
  // The override adds the target flag to the prefab's own end flag. The lock comes from the target
  // flag, while the tip follows the end flag.
  GateSystem& gate = Level("EndGate", R"({"targetMode": true})", {0, 0, 6});
  EXPECT_EQ(Label(gate), "0%");
  EXPECT_TRUE(gate.lockIcon->activeSelf());
  Run(3);
  EXPECT_EQ(Tip(gate), "Build the landmarks to open this gate");

  EventManager::OnExplodeGate(&gate);  // heard twice, once for each flag
  EXPECT_TRUE(gate.Exploded());
  EXPECT_EQ(heard.shakes.size(), 1u);
}

TEST_F(Gates, FirstGateWithoutModesIsAnnouncedButOnlyOpensWhenPaid) {
  // The firstGates flag gets the gate announced when the level's need is met, but gives it no
  // mode, so it does not react to the explode event and opens through the direct call alone.
  GateSystem& gate = Level("WayGate", R"({"firstGates": true})");
  game::CurrencyManager& currency = Currency();
  currency.SetTotal(4);
  currency.DoProgress(4);
  ASSERT_EQ(heard.announced.size(), 1u);
  EXPECT_EQ(heard.announced.front(), &gate);

  EventManager::OnExplodeGate(&gate);
  EXPECT_FALSE(gate.Exploded());
  EXPECT_TRUE(heard.shakes.empty());
  gate.Explode(&gate);
  EXPECT_TRUE(gate.Exploded());
}

TEST_F(Gates, ExplodingAnotherGateOrTwiceDoesNothing) {
  // With createMode set, a wrong opening would also show up in the saved value, which reads 0
  // while nothing is stored.
  GateSystem& gate = Level("WayGate", R"({"createMode": true})");
  GateSystem* other = scene().Instantiate(gate.gameObject())->GetComponent<GateSystem>();
  // The argument names the gate that is meant; a gate ignores a call naming another one or none.
  gate.Explode(other);
  gate.Explode(nullptr);
  EXPECT_FALSE(gate.Exploded());
  EXPECT_TRUE(heard.shakes.empty());
  EXPECT_EQ(prefs.GetInt("Gate_Island3"), 0);

  gate.Explode(&gate);
  gate.Explode(&gate);
  EXPECT_EQ(heard.shakes.size(), 1u);
}

TEST_F(Gates, OpeningIsSavedUnderTheLevelNameOnlyWithCreateMode) {
  for (bool createMode : {false, true}) {
    // Both passes use the same scene name and so the same key. The preferences belong to the
    // engine and outlive the scene, hence the reset to 0 before each gate is loaded.
    engine.NewScene("Island3", 3);
    prefs.SetInt("Gate_Island3", 0);
    GateSystem& gate = Level("WayGate", createMode ? R"({"createMode": true})" : "{}");
    EXPECT_EQ(gate.saveName, "Island3");
    gate.Explode(&gate);
    EXPECT_EQ(prefs.GetInt("Gate_Island3"), createMode ? 1 : 0) << createMode;
  }
}

TEST_F(Gates, LabelFliesUpSpinningAndIsRemovedAfterASecond) {
  GateSystem& gate = Level("WayGate");
  eng::Transform& label = *gate.lable;
  const Vec3 start = label.position();
  gate.Explode(&gate);
  EXPECT_EQ(label.parent(), nullptr);
  // Halfway through its second the label has risen 1.5 units and shrunk to half size. The next run
  // brings the total to 70 frames of 1/64 s, about 1.09 s, just past its removal.
  Run(0.5f);
  EXPECT_NEAR(label.position().y, start.y + 1.5f, 0.1f);
  EXPECT_NEAR(label.localScale().x, 0.5f, 0.05f);
  Run(0.6f);
  // The label object is gone by now, so the checks go through the gate's own fields, which read as
  // empty, and no longer through the reference taken above.
  EXPECT_FALSE(gate.lable);
  EXPECT_FALSE(gate.priceText);
  EventManager::OnUnload(GameplayMode::Vacume, -1);  // a removed label is not written to
}

TEST_F(Gates, UnloadingTheLevelUnsubscribesEveryHandlerItSubscribed) {
  // Counted as a difference, so handlers that were there before the level don't matter.
  const size_t before = EventManager::ExplodeTarget.HandlerCount();
  Level("EndGate", R"({"targetMode": true, "starMode": true})");
  // One handler for each of the three flags: end from the prefab, target and star from the
  // overrides.
  EXPECT_EQ(EventManager::ExplodeTarget.HandlerCount(), before + 3);
  // Replacing the scene destroys the gate while the event bus lives on, so a handler left behind
  // would still point at the destroyed gate.
  engine.NewScene("Next", 4);
  EXPECT_EQ(EventManager::ExplodeTarget.HandlerCount(), before);
  EXPECT_EQ(EventManager::StarsPresetnChanged.HandlerCount(), 0u);
  EXPECT_EQ(EventManager::ItemCollected.HandlerCount(), 0u);
}

}  // namespace
}  // namespace gates_test
