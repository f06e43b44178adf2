// The spawner's grid finds exactly what a walk over the whole list finds, in list order,
// however the list and the pieces change.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/pieces/Spawner.h"
#include "tests/game/pieces/PiecesWorld.h"

using eng::Vec3;
using game::Piece;

namespace {

struct PieceGridTest : pieces_test::PiecesWorld {
  game::Spawner* spawner = nullptr;
  uint32_t seed = 12345;

  void SetUp() override {
    // A rectangle over x, z in [-10, 10] that lays nothing out by itself.
    Load(R"({"name": "Litter", "components": [{"type": "Spawner",
               "spawnCornerStart": {"ref": "Litter/Start"}, "spawnCornerEnd": {"ref": "Litter/End"}}],
             "children": [{"name": "Start", "transform": {"position": [-10, 0, -10]}},
                          {"name": "End", "transform": {"position": [10, 0, 10]}}]})");
    spawner = scene().Find("Litter")->GetComponent<game::Spawner>();
  }
  float Uniform(float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  }
  // Pieces over the rectangle and a little beyond it, where border cells take them.
  void Scatter(int n, const char* prefab = "Can") {
    for (int i = 0; i < n; ++i) {
      Piece& piece = Make(prefab, {Uniform(-12, 12), 0.05f, Uniform(-12, 12)});
      piece.transform().SetParent(&spawner->transform());
      piece.Init(spawner, 0);
      spawner->Add(piece);
    }
  }
  static bool Within(const Piece* p, Vec3 c, float r) {
    const Vec3 d = p->transform().position() - c;
    return d.x * d.x + d.z * d.z < r * r;
  }
  std::vector<Piece*> Queried(Vec3 c, float r) {
    std::vector<Piece*> near;
    spawner->Near(c, r, near);
    std::erase_if(near, [&](Piece* p) { return !Within(p, c, r); });
    return near;
  }
  std::vector<Piece*> Scanned(Vec3 c, float r) {
    std::vector<Piece*> all;
    for (Piece* p : spawner->Pieces())
      if (Within(p, c, r)) all.push_back(p);
    return all;
  }
  // Circles inside, across the edge of and outside the rectangle, small and large.
  void ExpectSameAsAScan(const char* when) {
    const struct {
      Vec3 center;
      float radius;
    } circles[] = {{{0, 0, 0}, 2.5f}, {{3.3f, 0, -4.7f}, 1},   {{-9.5f, 0, 9.5f}, 3}, {{11, 0, 0}, 2},
                   {{-30, 0, 0}, 25}, {{0.5f, 0, 0.5f}, 0.3f}, {{0, 0, 0}, 40},       {{5, 0, 5}, 0},
                   {{12, 0, 12}, 2},  {{-7, 0, 7}, 0.5f}};
    for (const auto& c : circles)
      EXPECT_EQ(Queried(c.center, c.radius), Scanned(c.center, c.radius))
          << when << ": circle at " << c.center.x << ", " << c.center.z << " radius " << c.radius;
  }
};

TEST_F(PieceGridTest, FindsWhatAScanFindsAsPiecesAreTakenAndMove) {
  Scatter(600);
  ExpectSameAsAScan("laid out");

  // Taken from the front, the middle and the end; each time the next one slides up.
  for (const char* where : {"front", "middle", "end"}) {
    std::vector<Piece*> list = spawner->Pieces();
    const size_t at = where[0] == 'f' ? 0 : where[0] == 'm' ? list.size() / 2 : list.size() - 1;
    Piece* next = at + 1 < list.size() ? list[at + 1] : nullptr;
    EXPECT_EQ(spawner->Take(*list[at]), next) << "taken at the " << where;
    EXPECT_FALSE(spawner->Holds(*list[at]));
  }
  EXPECT_EQ(spawner->Take(*spawner->Pieces()[5]), spawner->Pieces()[5]) << "the next one took its place";
  ExpectSameAsAScan("after takes");

  // Pulled pieces creep toward the vacuum, and ease back once let go.
  std::vector<Piece*> pulled = Scanned({0, 0, 0}, 4);
  ASSERT_FALSE(pulled.empty());
  for (int frame = 0; frame < 40; ++frame) {
    for (Piece* p : pulled) p->TryToCollect({30, 0, 30});
    engine.Frame(pieces_test::kFrame);
  }
  EXPECT_GT(eng::Distance(pulled[0]->transform().position(), Vec3(0, 0.05f, 0)), 5) << "pulled across cells";
  ExpectSameAsAScan("pulled far");
  for (Piece* p : pulled) p->Release();
  Run(1);
  ExpectSameAsAScan("eased back");

  // Moved by other code, which tells the spawner.
  Piece& moved = *spawner->Pieces()[42];
  moved.transform().SetPosition({-7, 0.05f, 7});
  spawner->Moved(moved);
  ExpectSameAsAScan("moved by hand");
}

TEST_F(PieceGridTest, AListChangedDirectlyIsFiledAnew) {
  Scatter(200);
  auto& list = spawner->Pieces();
  list.erase(list.begin() + 17);
  ExpectSameAsAScan("one erased");
  Piece& extra = Make("Can", {1, 0.05f, 1});
  extra.Init(spawner, 0);
  list.push_back(&extra);
  ExpectSameAsAScan("one pushed");
  list.erase(list.begin() + 3);
  Piece& another = Make("Can", {-1, 0.05f, 1});
  another.Init(spawner, 0);
  list.push_back(&another);
  ExpectSameAsAScan("one erased, one pushed");
  EXPECT_EQ(spawner->Take(extra), &another);
  scene().Destroy(&another.gameObject());
  engine.Frame(pieces_test::kFrame);
  EXPECT_EQ(std::find(list.begin(), list.end(), &another), list.end()) << "a destroyed piece leaves the list";
  ExpectSameAsAScan("after a destroyed piece");
  list.clear();
  EXPECT_TRUE(Queried({0, 0, 0}, 40).empty());
}

TEST_F(PieceGridTest, PiecesWithABodyAreFoundWhereverTheyRoll) {
  Scatter(50, "Barrel");
  for (Piece* p : spawner->Pieces()) ASSERT_TRUE(p->HasBody());
  spawner->Pieces()[7]->transform().SetPosition({0.2f, 0.3f, 0.2f});  // rolled, nobody told
  spawner->Pieces()[8]->transform().SetPosition({40, -3, 40});        // off the island
  ExpectSameAsAScan("rolled");
  EXPECT_EQ(Queried({0, 0, 0}, 0.5f).size(), 1u);
}

}  // namespace

// The nearest piece in space, y counted: the same one a walk over the whole list finds,
// the first in list order among equals, near the pieces, across the edge and far off.
TEST_F(PieceGridTest, NearestIsWhatAScanFindsFirst) {
  float distance = -1;
  EXPECT_EQ(spawner->Nearest({0, 0, 0}, distance), nullptr) << "an empty list";
  Scatter(400);
  // A clearing with one piece high over its middle and one on the ground a little off:
  // the piece in the cells right under the point is not the nearest.
  for (Piece* p : std::vector<Piece*>(spawner->Pieces()))
    if (Within(p, {-8, 0, 8}, 4)) spawner->Take(*p);
  // Twins: two pieces on one spot, and one high above a spot another lies on.
  for (Vec3 at : {Vec3(2, 0.05f, 2), Vec3(2, 0.05f, 2), Vec3(-4, 3, -4), Vec3(-4, 0.05f, -4), Vec3(-8, 6, 8),
                  Vec3(-5.5f, 0.05f, 8)}) {
    Piece& piece = Make("Can", at);
    piece.Init(spawner, 0);
    spawner->Add(piece);
  }
  auto scanned = [&](Vec3 from) {
    const Piece* best = nullptr;
    float bestDistance = 1e30f;
    for (const Piece* p : spawner->Pieces())
      if (const float d = eng::Distance(from, p->transform().position()); d < bestDistance) bestDistance = d, best = p;
    return std::pair(best, bestDistance);
  };
  auto expectSame = [&](const char* when) {
    for (Vec3 from : {Vec3(0, 0, 0), Vec3(2, 1, 2), Vec3(-4, 2.9f, -4), Vec3(9.9f, 0, -9.9f), Vec3(30, 0, 0),
                      Vec3(-3, 5, 11), Vec3(900, 0, -700), Vec3(2, 0.05f, 2), Vec3(-8, 0, 8)}) {
      const auto [best, bestDistance] = scanned(from);
      EXPECT_EQ(spawner->Nearest(from, distance), best)
          << when << ": from " << from.x << ", " << from.y << ", " << from.z;
      EXPECT_FLOAT_EQ(distance, bestDistance) << when;
    }
  };
  expectSame("laid out");
  spawner->Take(*spawner->Pieces()[spawner->Pieces().size() - 6]);  // the first twin: the second is found
  Piece& moved = *spawner->Pieces()[7];
  moved.transform().SetPosition({0.2f, 0.05f, 0.1f});
  spawner->Moved(moved);
  expectSame("after a take and a move");
}
