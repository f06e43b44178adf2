// Laying out: where the probe may place pieces, what they count towards the target,
// and how they are named and sized.
#include "game/pieces/Spawner.h"

#include <map>
#include <set>

#include "game/frame/CurrencyManager.h"
#include "game/pieces/SpawnBrush.h"
#include "tests/game/pieces/PiecesWorld.h"

using namespace eng;
using game::Piece;
using game::SpawnBrush;
using game::Spawner;

namespace {

// Ground under x 0..3 (top at y 0); a wall across it at x 1..1.5; the rectangle
// reaches to x 4, over empty air beyond the ground.
const char* kGround = R"(
  {"name": "Ground", "tag": "Ground", "transform": {"position": [1.5, -0.5, 2]},
   "components": [{"type": "BoxCollider", "size": [3, 1, 6]}]},
  {"name": "Wall", "transform": {"position": [1.25, 0.5, 2]},
   "components": [{"type": "BoxCollider", "size": [0.5, 1, 6]}]},
  {"name": "Currency", "components": [{"type": "CurrencyManager"}]})";

// Builds one spawner object with its probe and corners as children, over x and z 0..4. The
// references are paths that start with the object's own name, so the name must be unique in the
// level. The extra text is pasted in right after pieceSample, so it has to begin with a comma, as
// in , "level": 1.
std::string SpawnerJson(const std::string& name, const std::string& prefab, const std::string& extra = "") {
  return R"({"name": ")" + name + R"(", "components": [{"type": "Spawner", "brush": {"ref": ")" + name +
         R"(/Brush"}, "spawnCornerStart": {"ref": ")" + name + R"(/Start"}, "spawnCornerEnd": {"ref": ")" + name +
         R"(/End"}, "pieceSample": [{"prefab": "prefabs/pieces/)" + prefab + R"(.json"}])" + extra + R"(}],
    "children": [{"name": "Brush", "components": [{"type": "SpawnBrush"}]},
                 {"name": "Start", "transform": {"position": [0, 0, 0]}},
                 {"name": "End", "transform": {"position": [4, 0, 4]}}]})";
}

// Tests load a level, call LayOut to run frames until the spawners are done, and then inspect the
// pieces. Find and Currency dereference what they look up, so the object must already be loaded.
struct SpawnerTest : pieces_test::PiecesWorld {
  Spawner& Find(const char* name) { return *scene().Find(name)->GetComponent<Spawner>(); }
  game::CurrencyManager& Currency() { return *scene().Find("Currency")->GetComponent<game::CurrencyManager>(); }
  void LayOut() {
    // At most 200 frames, about 3.3 s of game time, so a spawner that never finishes fails the
    // test instead of hanging it. The frame comes before the check because a spawner starts its
    // work in its first frame.
    for (int i = 0; i < 200; ++i) {
      engine.Frame(1.0f / 60);
      bool busy = false;
      for (Spawner* s : scene().FindObjectsOfType<Spawner>()) busy = busy || s->Creating();
      if (!busy) return;
    }
    FAIL() << "the spawners never finished";
  }
};

}  // namespace

TEST_F(SpawnerTest, PlacesOnlyOnBareGroundAndCountsTheLoad) {
  Load(std::string(kGround) + "," + SpawnerJson("Litter", "Can"));
  LayOut();
  Spawner& spawner = Find("Litter");
  const auto& pieces = spawner.Pieces();
  // The loop below would pass on an empty list, so a fair number of pieces is required first.
  ASSERT_GT(pieces.size(), 20u);
  int left = 0, right = 0;
  for (Piece* p : pieces) {
    float x = p->transform().position().x;
    // The probe has a radius, so the wall's x 1..1.5 is barred with that margin on both sides. At
    // the ground's end the margin works the other way: a piece may lie up to one radius past x 3.
    EXPECT_FALSE(x > 1 - SpawnBrush::kRadius && x < 1.5f + SpawnBrush::kRadius) << "on the wall at x " << x;
    EXPECT_LT(x, 3 + SpawnBrush::kRadius) << "over empty air";
    (x < 1 ? left : right)++;
    EXPECT_FLOAT_EQ(p->transform().position().y, 0.05f);
    EXPECT_FALSE(p->Optional());
    EXPECT_EQ(p->transform().parent(), &spawner.transform());
    Vec3 s = p->transform().localScale();  // each axis its own draw from [1, 2], halved at level 0
    for (int a = 0; a < 3; ++a) {
      EXPECT_GE(s[a], 0.5f - 1e-5f);
      EXPECT_LE(s[a], 1.0f + 1e-5f);
    }
  }
  // Pieces on both sides show that the wall bars only its own strip and the layout carries on
  // beyond it.
  EXPECT_GT(left, 0);
  EXPECT_GT(right, 0);
  int n = static_cast<int>(pieces.size());
  // A level 0 piece counts 1, so the target, the total and the calculated total all equal the
  // number of pieces.
  EXPECT_EQ(Currency().Need(), n);
  EXPECT_EQ(spawner.Infobar(), "Total: " + std::to_string(n) + " calculated total: " + std::to_string(n));
}

TEST_F(SpawnerTest, AnOptionalSpawnerLeavesTheTargetAlone) {
  Load(std::string(kGround) + "," + SpawnerJson("Extra", "Pebble", R"(, "optional": true, "level": 1)"));
  LayOut();
  Spawner& spawner = Find("Extra");
  ASSERT_FALSE(spawner.Pieces().empty());
  for (Piece* p : spawner.Pieces()) {
    EXPECT_TRUE(p->Optional());
    // The level in the spawner's settings is handed on to the pieces it lays out.
    EXPECT_EQ(p->Level(), 1);
  }
  EXPECT_EQ(Currency().Need(), 0);
  EXPECT_EQ(spawner.Infobar(), "");
}

TEST_F(SpawnerTest, GrowingPlantsStartAtZeroScaleAndAddNothing) {
  Load(std::string(kGround) + "," + SpawnerJson("Garden", "Sapling", R"(, "level": 2)"));
  LayOut();
  Spawner& spawner = Find("Garden");
  ASSERT_FALSE(spawner.Pieces().empty());
  for (Piece* p : spawner.Pieces()) EXPECT_EQ(p->transform().localScale(), vec3::Zero);
  EXPECT_EQ(Currency().Need(), 0);
  // At level 2 each plant counts 3 in the calculated total, so 20 plants would show 60, while the
  // real total and the target stay 0.
  EXPECT_EQ(spawner.Infobar(), "Total: 0 calculated total: " + std::to_string(spawner.Pieces().size() * 3));
}

TEST_F(SpawnerTest, NamesCountTheStepsOfEachFrame) {
  Load(std::string(kGround) + "," + SpawnerJson("Litter", "Leaf", R"(, "amount": 30)"));
  engine.Frame(1.0f / 60);  // starts, and makes the first frame's steps
  Spawner& spawner = Find("Litter");
  // Thirty steps must not fit into one frame, otherwise there would be no later frame to reuse the
  // numbers.
  ASSERT_TRUE(spawner.Creating());
  std::set<std::string> first;
  for (Piece* p : spawner.Pieces()) first.insert(p->name());
  EXPECT_EQ(first.size(), spawner.Pieces().size()) << "one step, one name, within a frame";
  LayOut();
  std::map<std::string, int> seen;
  for (Piece* p : spawner.Pieces()) {
    const std::string& name = p->name();
    ASSERT_EQ(name.rfind("Litter_Piece_", 0), 0u) << name;
    // "Litter_Piece_" is 13 characters long, so the rest of the name is the step number. The
    // prefix is asserted first, because stoi throws on text without a number.
    int step = std::stoi(name.substr(13));
    EXPECT_GE(step, 0);
    EXPECT_LT(step, 30);
    ++seen[name];
  }
  int repeated = 0;
  // Adds 1 for each name held by more than one piece, however many share it.
  for (auto& [name, count] : seen) repeated += count > 1;
  EXPECT_GT(repeated, 0) << "later frames reuse the step numbers";
}

TEST_F(SpawnerTest, PlayerIsInsideIsStrictOnTheGrownEdge) {
  Load(SpawnerJson("Litter", "Can"));
  Spawner& spawner = Find("Litter");
  struct Case {
    Vec3 p;
    float range;
    // The rectangle 0..4 grows by the range on every side. With range 1 its x edges are -1 and 5,
    // which are outside, while -0.99 is inside; with range 5 the z edges are -5 and 9, so 8.9 is
    // inside. The first case's height of 9 plays no part.
    bool inside;
  } cases[] = {
      {{2, 9, 2}, 0, true},   {{-1, 0, 2}, 1, false},  {{-0.99f, 0, 2}, 1, true}, {{5, 0, 2}, 1, false},
      {{2, 0, -5}, 5, false}, {{2, 0, 8.9f}, 5, true}, {{4, 0, 2}, 0, false},
  };
  for (auto& c : cases) EXPECT_EQ(spawner.PlayerIsInside(c.p, c.range), c.inside) << c.p.x << "," << c.p.z;
}

TEST_F(SpawnerTest, ARemovedPieceLeavesTheList) {
  Load(std::string(kGround) + "," + SpawnerJson("Litter", "Can"));
  LayOut();
  Spawner& spawner = Find("Litter");
  size_t before = spawner.Pieces().size();
  Piece* gone = spawner.Pieces()[before / 2];
  scene().Destroy(&gone->gameObject());
  // The list is compared after a frame, when the destroy has taken effect. From here on the
  // pointer to the piece is only compared, not followed.
  engine.Frame(1.0f / 60);
  EXPECT_EQ(spawner.Pieces().size(), before - 1);
  EXPECT_EQ(std::find(spawner.Pieces().begin(), spawner.Pieces().end(), gone), spawner.Pieces().end());
}

TEST_F(SpawnerTest, ASpawnerWithoutItsProbeSaysSoAndDoesNotHoldUpCollecting) {
  Load(R"({"name": "Broken", "components": [{"type": "Spawner"}]})");
  engine.Frame(1.0f / 60);
  Spawner& spawner = Find("Broken");
  // Whatever waits for Creating to end would wait forever if a spawner that cannot start still
  // reported itself busy. Without corners no point is inside, even with a range of 5.
  EXPECT_FALSE(spawner.Creating());
  EXPECT_FALSE(spawner.PlayerIsInside({0, 0, 0}, 5));
  EXPECT_TRUE(
      engine.log().Contains("object \"Broken\", field \"Spawner.spawnCornerStart\": is not set", LogLevel::Error));
}
