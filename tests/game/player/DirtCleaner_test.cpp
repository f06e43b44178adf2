// The sweeper: its brush along the blade, what it sweeps and when, the "Cleaning" flag,
// the tool-range upgrade and bad blade data. Runs the real character prefab.
#include "game/player/DirtCleaner.h"

#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/SaveSystem.h"
#include "tests/game/player/PlayerWorld.h"

using eng::Vec3;
using game::DirtCleaner;
using game::Piece;
using game::ToolKind;

namespace {

// Runs the sweeper on the character prefab. The tests place stains relative to the brush points,
// so they must arm the sweeper first and read the points afterwards.
struct Sweeper : player_test::PlayerWorld {
  // Preferences are kept in memory, so upgrades made by a test are not written to the machine.
  // They outlive a new scene, which is why a table that upgrades has to clear them itself.
  eng::Prefs& prefs = engine.Provide<eng::Prefs>(std::make_shared<eng::MemoryPrefs>());
  DirtCleaner* cleaner = nullptr;

  // Each case of a table gets a level of its own.
  void Begin(const std::string& extra = player_test::SpawnerJson("Litter")) {
    // The new scene replaces the old character, so the sweeper must be looked up again; a pointer
    // from the case before would be stale.
    engine.NewScene();
    Load(extra);
    cleaner = player->GetComponent<DirtCleaner>();
  }
  // Picks the sweeper up and waits until it sits in the hands.
  void Arm() {
    GiveTool(ToolKind::Sweeper);
    Run(1);
  }
  Vec3 Point(size_t i) const { return cleaner->BrushPoints()[i]->position(); }
  Vec3 Start() const { return cleaner->brushStart->position(); }
  Vec3 End() const { return cleaner->brushEnd->position(); }
  // A stain of the given level lying at a point, on the ground under it.
  Piece& Stain(Vec3 at, int level = 0, const char* prefab = "MudStain") {
    if (std::string(prefab) != "Smear") return Place(prefab, at, level);
    // A stain that vanishes at once instead of fading.
    eng::LoadSceneText(scene(), R"({"objects": [{"name": "Smear", "active": false,
      "components": [{"type": "Piece", "mode": "Dirt", "fadeMode": false}]}]})",
                       "smear", *assets);
    // The template is inactive, so its copy has to be switched on. It is then given its place, its
    // spawner and level, and added to the spawner's list like the other pieces.
    eng::GameObject* copy = scene().Instantiate(*scene().Find("Smear"), &Spawner().transform());
    copy->SetActive(true);
    copy->transform().SetPosition(at);
    auto* piece = copy->GetComponent<Piece>();
    piece->Init(&Spawner(), level);
    Spawner().Pieces().push_back(piece);
    return *piece;
  }
  // Declaring this name hides the base's Load, so the using line below brings that one back and
  // Begin() can still call it.
  int Load() const { return player->GetTotalSeeds(); }
  using PlayerWorld::Load;
  // Two signs of a sweep: a fading stain is no longer collectable, while one that vanishes is
  // simply inactive.
  bool Gone(const Piece& piece) { return !piece.CanCollect() || !piece.gameObject().activeSelf(); }
};

}  // namespace

// Ten points at i / 10 of the blade, so the last lies at 0.9 and not on the end itself.
TEST_F(Sweeper, BrushPointsRunEvenlyFromTheStartToOneStepShortOfTheEndAndFollowTheBlade) {
  Begin();
  ASSERT_EQ(cleaner->BrushPoints().size(), 10u);
  Arm();
  for (size_t i = 0; i < 10; ++i) {
    const Vec3 want = eng::Lerp(Start(), End(), static_cast<float>(i) / 10);
    EXPECT_LT(eng::Distance(Point(i), want), 1e-4f) << "point " << i;
    EXPECT_EQ(cleaner->BrushPoints()[i]->parent(), cleaner->brushRoot.get()) << "point " << i;
  }
  // The points ride on the blade: the character walks, the brush goes along.
  const Vec3 before = Point(3);
  // No frame is run after the move: the points follow because they are children of the brush root,
  // not because something updates them.
  MovePlayer({4, 0, -2});
  EXPECT_LT(eng::Distance(Point(3), before + Vec3(4, 0, -2)), 1e-4f);
  EXPECT_LT(eng::Distance(Point(3), eng::Lerp(Start(), End(), 0.3f)), 1e-4f);
}

// Each level adds 0.15 to the blade's scale: level 2 gives 1.3 and level 4 gives 1.6. The points
// must be spread again so that they still sit at tenths of the longer blade.
TEST_F(Sweeper, TheRangeUpgradeStretchesTheBladeAndReSpreadsTheBrush) {
  struct Case {
    int level;
    float scale;
  };
  for (const Case c : {Case{0, 1.0f}, Case{1, 1.15f}, Case{2, 1.3f}, Case{4, 1.6f}}) {
    SCOPED_TRACE("range level " + std::to_string(c.level));
    // Range levels are saved and would add up from case to case; clearing them makes each case
    // start at scale 1, where the narrow span is measured.
    prefs.DeleteAll();
    Begin();
    Arm();
    const float narrow = eng::Distance(Point(0), Point(9));
    Quillfern::Utilities::SaveSystem save(engine);
    for (int i = 0; i < c.level; ++i) save.AddToolRange();
    // Saving the upgrade does not by itself move the blade in this test; this call applies the
    // saved level and spreads the points.
    cleaner->RePosBrushPoints();
    EXPECT_NEAR(cleaner->sweeperRoot->localScale().x, c.scale, 1e-5f);
    EXPECT_NEAR(eng::Distance(Point(0), Point(9)), narrow * c.scale, 1e-4f) << "the brush spans the wider blade";
    for (size_t i = 0; i < 10; ++i)
      EXPECT_LT(eng::Distance(Point(i), eng::Lerp(Start(), End(), static_cast<float>(i) / 10)), 1e-4f) << i;
  }
}

// The reach around a point is 0.5: a stain 0.49 away is swept and one 0.51 away is not. A stain
// lying near several points must still count once, 3 units for level 2, so the count is read again
// half a second later.
TEST_F(Sweeper, APieceNearAnyBrushPointIsSweptOnceAndCountsItsUnits) {
  struct Case {
    const char* what;
    const char* prefab;
    size_t point;
    Vec3 offset;
    bool swept;
  };
  // Brush points sit a tenth of the blade apart, so a piece near one is near several.
  const Case cases[] = {
      {"on the first point", "MudStain", 0, {0, 0, 0}, true},
      {"on the last point", "OilStain", 9, {0, 0, 0}, true},
      {"just inside the range", "MudStain", 5, {0, 0, 0.49f}, true},
      {"just outside the range", "MudStain", 5, {0, 0, 0.51f}, false},
      {"a stain that vanishes instead of fading", "Smear", 4, {0, 0, 0.1f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    Arm();
    Piece& piece = Stain(Point(c.point) + c.offset, 2, c.prefab);
    Run(0.5f);
    EXPECT_EQ(Gone(piece), c.swept);
    EXPECT_EQ(Currency().Seed(), c.swept ? 3 : 0) << "a level-2 piece counts 3 units, once";
    Run(0.5f);
    EXPECT_EQ(Currency().Seed(), c.swept ? 3 : 0) << "and never again";
  }
}

TEST_F(Sweeper, NothingIsSweptBeforeThePickUpWithAFullContainerOrWhileTheSpawnerLaysOut) {
  // A field that takes many frames to lay out.
  const std::string field = player_test::SpawnerJson("Litter") + R"(,
    {"name": "Field", "components": [{"type": "Spawner", "amount": 1, "spaceFixed": 0.2, "spaceRandom": 0,
      "brush": {"ref": "Field/Brush"}, "spawnCornerStart": {"ref": "Field/Start"}, "spawnCornerEnd": {"ref": "Field/End"},
      "pieceSample": [{"prefab": "prefabs/pieces/Pebble.json"}]}],
     "children": [{"name": "Brush", "components": [{"type": "SpawnBrush"}]},
                  {"name": "Start", "transform": {"position": [-15, 0, -15]}},
                  {"name": "End", "transform": {"position": [15, 0, 15]}}]})";
  {
    SCOPED_TRACE("the sweeper lies elsewhere");
    Begin();
    // The stain lies right at the blade's start, so only the missing pick-up can keep it from
    // being swept.
    Piece& piece = Stain(cleaner->brushStart->position());
    Run(1);
    EXPECT_FALSE(Gone(piece));
    EXPECT_FALSE(cleaner->Cleaning());
  }
  {
    SCOPED_TRACE("the container is full");
    Begin();
    Arm();
    // Level 19 is worth 20 units, exactly the capacity. Dirt lands without a flight, so the
    // container is full right after the call.
    Piece& load = Stain({9, 0, 9}, 19);  // the capacity at level 0 is 20
    Spawner().Pieces().pop_back();
    player->OnCollectFromMachine(&load);
    ASSERT_FALSE(player->CountainerIsNotFull());
    Piece& piece = Stain(Point(2));
    Run(1);
    EXPECT_FALSE(Gone(piece));
    EXPECT_FALSE(cleaner->Cleaning());
  }
  {
    SCOPED_TRACE("the spawner is still laying out its pieces");
    Begin(field);
    GiveTool(ToolKind::Sweeper);
    game::Spawner& spawner = Spawner("Field");
    // Checked before and after the run, so the whole second falls within the laying out. The field
    // is 30 units a side at a spacing of 0.2, about 150 steps each way, which keeps it busy that
    // long.
    ASSERT_TRUE(spawner.Creating());
    // Put in the list of the spawner that is still busy; a stain in the other spawner's list would
    // not test the wait.
    Piece& piece = Place("MudStain", Point(2), 0, "Field");
    Run(1);
    ASSERT_TRUE(spawner.Creating());
    EXPECT_FALSE(Gone(piece));
  }
}

TEST_F(Sweeper, CleaningStaysUpHalfASecondAfterTheLastSweepWithTheDustPlaying) {
  Begin();
  Arm();
  auto& dust = *cleaner->sweepingEffect.at(0);
  EXPECT_FALSE(cleaner->Cleaning());
  EXPECT_FALSE(dust.isEmitting()) << "the arming puff is over";
  // Stains every 0.25 s under the blade: the flag never drops between them.
  for (int i = 0; i < 4; ++i) {
    // Moves along the blade, points 0, 2, 4 and 6, with one fresh stain for each sweep.
    Stain(Point(i * 2));
    Frame();
    EXPECT_TRUE(cleaner->Cleaning()) << "sweep " << i;
    EXPECT_TRUE(dust.isEmitting());
    Frame();
    EXPECT_TRUE(cleaner->Cleaning());
  }
  Run(0.25f);  // 0.375 s after the last sweep
  EXPECT_TRUE(cleaner->Cleaning());
  Run(0.25f);
  EXPECT_FALSE(cleaner->Cleaning()) << "0.625 s after the last sweep";
  EXPECT_FALSE(dust.isEmitting());
}

// Either missing part leaves the brush with no points. The fault must be named in the log, and
// picking the sweeper up and running on must leave the stain where it is.
TEST_F(Sweeper, BadBladeDataIsReportedAndNeverCrashes) {
  struct Case {
    const char* what;
    const char* override;
    const char* message;
    size_t points;
  };
  const Case cases[] = {
      {"no blade start", R"("brushStart": null)", "brushStart\": is not set", 0},
      {"no brush root", R"("brushRoot": null)", "brushRoot\": is not set", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so a line left by the one before cannot pass for this one's report.
    engine.log().Clear();
    // Built by hand instead of through Begin(), because the character needs overrides that set one
    // blade field to null.
    engine.NewScene();
    const std::string objects = R"({"name": "Ground", "tag": "Ground", "components": []},
      {"name": "GameManager", "components": [{"type": "GameManager", "gameSettings": "settings/GameSettings.json"}]},
      {"name": "Currency", "components": [{"type": "CurrencyManager"}]},
      {"prefab": "prefabs/Player.json", "name": "Player",
       "overrides": {".": {"Rigidbody": {"isKinematic": true, "useGravity": false}, "DirtCleaner": {)" +
                                std::string(c.override) + "}}}}, " + player_test::SpawnerJson("Litter");
    eng::LoadSceneText(scene(), "{\"objects\": [" + objects + "]}", "bad sweeper", *assets);
    player = scene().Find("Player")->GetComponent<PlayerSystem::Player>();
    cleaner = player->GetComponent<DirtCleaner>();
    Frame();
    bool reported = false;
    // One line must name both the object with its component and the missing field; the message
    // begins with the field name, which continues the text searched for first.
    for (const auto& line : engine.log().Lines())
      reported = reported || (line.text.find("object \"Player\", field \"DirtCleaner.") != std::string::npos &&
                              line.text.find(c.message) != std::string::npos);
    EXPECT_TRUE(reported) << "no line naming the sweeper and " << c.message;
    EXPECT_EQ(cleaner->BrushPoints().size(), c.points);
    GiveTool(ToolKind::Sweeper);
    Piece& piece = Stain(player->transform().position() + Vec3(0, 0.05f, 1));
    Run(1);
    EXPECT_EQ(Gone(piece), c.points > 0) << "a blade that works sweeps what lies under it";
  }
}
