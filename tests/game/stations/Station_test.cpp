// Stations: the floating tip, the unlock animation and the lock pad.
#include "game/stations/Station.h"

#include "game/stations/LockStation.h"
#include "tests/game/stations/StationsWorld.h"

namespace stations_test {

using game::Station;
using game::StationMode;

// The helper dereferences the Station component without a check, so it is meant for objects placed
// from the station prefabs.
struct Stations : StationsWorld {
  GameObject* Tip(GameObject* station) { return station->GetComponent<Station>()->tipPanel.get(); }
};

TEST_F(Stations, TheTipShowsWithinItsRangeOfTheCharacterAndHidesBeyondIt) {
  GameObject* station = Place("Upgrade", {0, 0, 0});
  Run(2.1f);  // past the first random wait
  // The character still stands at kAway, about 57 units off, so the first check must leave the tip
  // hidden.
  EXPECT_FALSE(Tip(station)->activeSelf());
  // The expected states alternate, so every step needs a real change and a tip stuck in either
  // state fails. The last offset is 9.5 along the ground and 4 up, about 10.31 in all: beyond the
  // range, though its ground distance alone would be inside.
  struct Case {
    Vec3 at;  // from the tip's ground point
    bool shown;
  } cases[] = {
      {{9.5f, 0, 0}, true},
      {{10.5f, 0, 0}, false},
      {{0, 0, -9.5f}, true},
      {{9.5f, 4, 0}, false},  // the character's height counts
  };
  // The offsets are measured from the ground below the tip, so the height at which the tip floats
  // is dropped; x and z come from the tip and not from the station's origin.
  Vec3 centre = Tip(station)->transform().position();
  centre.y = 0;
  for (const Case& c : cases) {
    player->transform().SetPosition(centre + c.at);
    Run(1 + 1.0f / 3 + 2 * kFrame);  // the next check, then the show animation
    EXPECT_EQ(Tip(station)->activeSelf(), c.shown) << c.at.x << ", " << c.at.y << ", " << c.at.z;
    EXPECT_EQ(station->GetComponent<Station>()->oneTimeShow, c.shown);
  }
}

TEST_F(Stations, TheTipGrowsToItsAuthoredSizeAlongItsCurve) {
  GameObject* station = Place("Shop", {0, 0, 0});
  Station* shop = station->GetComponent<Station>();
  // The replaced curve ends at 2 and not at 1, which tells apart a size that follows the curve
  // from one simply set back to the authored scale.
  shop->tipCurve = eng::Curve::Linear(0, 0, 1, 2);
  // Read before any frame runs, because the show animation changes this same scale.
  const Vec3 authored = Tip(station)->transform().localScale();
  player->transform().SetPosition({3, 0, -3});
  Run(2.1f);  // shown by now
  EXPECT_TRUE(Tip(station)->activeSelf());
  EXPECT_EQ(Tip(station)->transform().localScale(), authored * 2.0f);
}

TEST_F(Stations, OnceTheTargetIsReachedOnlyTheCollecterHidesItsTip) {
  GameObject* collecter = Place("Collecter", {0, 0, 0});
  GameObject* upgrade = Place("Upgrade", {8, 0, 0});
  // This spot is about 5.7 units from both stations' origins, so a single position brings up both
  // tips and the later difference can come only from the station's kind.
  player->transform().SetPosition({4, 0, -4});
  Run(3.5f);
  ASSERT_TRUE(Tip(collecter)->activeSelf());
  ASSERT_TRUE(Tip(upgrade)->activeSelf());
  Quillfern::Managers::EventManager::OnReachLevelTarget(nullptr);
  Run(1.5f);
  EXPECT_FALSE(Tip(collecter)->activeSelf());
  EXPECT_TRUE(Tip(upgrade)->activeSelf());
}

TEST_F(Stations, AnUnlockedStationRisesWithItsVolumeOffThenStartsWorking) {
  GameObject* station = Place("Collecter", {0, 0, 0});
  Station* collecter = station->GetComponent<Station>();
  auto* volume = station->GetComponent<eng::Collider>();
  // The Bin part has a solid collider of its own. It is watched next to the station's trigger to
  // show that unlocking switches off the trigger alone.
  auto* solid = station->transform().Find("Bin")->gameObject().GetComponent<eng::Collider>();
  Run(kFrame);
  // The time is kept because the walk below uses up two frames of the rise, which the next run has
  // to subtract.
  const float unlocked = Now();
  collecter->Unlock();
  EXPECT_FALSE(volume->enabled());
  EXPECT_TRUE(solid->enabled()) << "solid parts stay";
  EXPECT_LT(station->transform().position().y, 0) << "starts below the ground";

  WalkTo({0, 0, 0});  // standing in it while it rises
  // The rise lasts 1 / 0.7 s, about 1.43 s. Two frames went into WalkTo, so 44 more bring the
  // total to 46 frames, or 1.4375 s, just past the end.
  Run(1 / 0.7f - (Now() - unlocked));
  EXPECT_EQ(station->transform().position(), Vec3(0, 0, 0)) << "the curve's end height";
  // Thirty frames more make 2.375 s since the unlock, short of the 2.43 s at which the rise and
  // the one second wait are both over. The four frames after that reach 2.5 s.
  Run(1 - 2 * kFrame);
  EXPECT_FALSE(volume->enabled()) << "still waiting its second";
  EXPECT_FALSE(contacts->InStation());

  Run(4 * kFrame);
  EXPECT_TRUE(volume->enabled());
  // The contact is reported by a physics step that sees the volume switched on, so one more frame
  // is run before asking the handler.
  Run(kFrame);
  EXPECT_TRUE(contacts->InStation()) << "switched on around the character: entered";
}

TEST_F(Stations, ThePadOffersItsStationToAnyBodyAndSinksWhenBought) {
  GameObject* station = Place("Upgrade", {0, 0, 10});
  Station* upgrade = station->GetComponent<Station>();
  GameObject* padObject = Place("LockStation", {0, 0, 0});
  auto* pad = padObject->GetComponent<game::LockStation>();
  pad->Init(StationMode::Upgrade, upgrade, "Upgrades");
  // The link from station to pad is set by hand here; through it, unlocking the station below also
  // sinks the pad.
  upgrade->currentlockStation = pad;
  EXPECT_EQ(pad->nameText->text, "Upgrades");
  Run(kFrame);
  // Events raised while the objects were placed are dropped, so the list compared below holds just
  // the three contacts.
  raised.clear();

  WalkTo({0, 0, 0});
  WalkTo(kAway);
  GameObject* crate = Volume("Crate", "Untagged", {0, 0, 0});  // a body, not the character
  // Volume makes a trigger box, so it is turned into a solid one with a body. Gravity is off to
  // keep the crate resting in the pad.
  crate->GetComponent<eng::BoxCollider>()->isTrigger = false;
  crate->AddComponent<eng::Rigidbody>()->useGravity = false;
  Run(2 * kFrame);
  // The character's visit gives a true and a false. The crate adds a second true and stays, so no
  // closing false follows.
  EXPECT_EQ(raised, (std::vector<std::string>{"OnUnockStation(Upgrade, Upgrade, true)",
                                              "OnUnockStation(Upgrade, Upgrade, false)",
                                              "OnUnockStation(Upgrade, Upgrade, true)"}));

  station->SetActive(false);  // a station kept out of sight until bought
  upgrade->Unlock();
  EXPECT_TRUE(station->activeSelf());
  Run(0.25f);  // eight frames, after the step run inside Unlock
  // Nine steps of 1/32 s are 9/32 s, which is 9/16 of the half second the sinking takes; 9/16 of 5
  // units puts the pad at -2.8125.
  EXPECT_FLOAT_EQ(padObject->transform().position().y, -5.0f * 9 / 16);
  EXPECT_TRUE(padObject->activeSelf());
  // Nine further frames make eighteen steps against the sixteen needed, so the pad is at its full
  // depth and switched off.
  Run(0.25f + kFrame);
  EXPECT_EQ(padObject->transform().position(), Vec3(0, -5, 0));
  EXPECT_FALSE(padObject->activeSelf());
}

}  // namespace stations_test
