// A piece's reactions: the vacuum's pull time, the squash, the push, the fade.
#include "game/pieces/Piece.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/game/pieces/PiecesWorld.h"

using namespace eng;
using game::Piece;
using pieces_test::kFrame;

namespace {
// BaseColor reads the renderer's material without a null check, so it only suits pieces that carry
// a MeshRenderer, as Can does; the stain test looks up a SpriteRenderer instead.
struct PieceTest : pieces_test::PiecesWorld {
  Color BaseColor(Piece& p) { return p.GetComponent<MeshRenderer>()->material().GetColor("_BaseColor"); }
};

bool Near(Vec3 a, Vec3 b, float eps = 1e-4f) { return glm::length(a - b) < eps; }
bool Near(Color a, Color b) { return glm::length(a.ToVec4() - b.ToVec4()) < 1e-4f; }
}  // namespace

TEST_F(PieceTest, AStrongerPieceIsTakenOnlyAfterPullingForTheDifference) {
  Piece& piece = Make("Can");
  piece.Init(nullptr, 2);
  // This frame sets the frame time that each pull then adds. No frame runs between the pulls, so
  // 15 calls make 15 * 0.125 = 1.875 s, short of the 2 s needed for two levels but enough for one.
  engine.Frame(kFrame);
  for (int i = 0; i < 15; ++i) piece.TryToCollect({0, 1, 0});  // 1.875 s of pulling
  EXPECT_FALSE(piece.ReadyToCollect(0));
  EXPECT_TRUE(piece.ReadyToCollect(1));
  // The sixteenth pull makes exactly 2 s; kFrame sums without rounding, so the limit can be met to
  // the digit.
  piece.TryToCollect({0, 1, 0});
  EXPECT_TRUE(piece.ReadyToCollect(0)) << "2 s of pulling beat level 2 with no tool power";
  piece.Release();
  EXPECT_FALSE(piece.ReadyToCollect(0)) << "letting go starts the pull time again";

  // With no level difference there is nothing to pull for, so the piece is ready before any
  // TryToCollect.
  Piece& weak = Make("Pebble");
  weak.Init(nullptr, 0);
  EXPECT_TRUE(weak.ReadyToCollect(0));
}

TEST_F(PieceTest, ThePullCreepsTowardsTheVacuumAndTheEaseBackRestoresThePlacement) {
  Piece& piece = Make("Can", {2, 0, 0});
  piece.Init(nullptr, 1);
  // Read after Init, so whatever rotation the piece has once placed is the one the ease back must
  // return to.
  Quat placed = piece.transform().rotation();
  engine.Frame(kFrame);
  for (int i = 0; i < 10; ++i) {
    piece.TryToCollect({0, 0, 0});
    engine.Frame(1.0f / 60);
  }
  EXPECT_LT(piece.transform().position().x, 2.0f);
  piece.Release();
  // About 30 frames: the way back has to be finished within half a second, in position and in
  // rotation.
  Run(0.5f, 1.0f / 60);
  EXPECT_TRUE(Near(piece.transform().position(), {2, 0, 0}));
  EXPECT_LT(Angle(piece.transform().rotation(), placed), 0.01f);
}

TEST_F(PieceTest, ASquashedPieceRecoversToUnitScaleAndItsColour) {
  Piece& piece = Make("Can");
  piece.Init(nullptr, 0);
  EXPECT_TRUE(Near(piece.transform().localScale(), {0.5f, 0.5f, 0.5f}));
  engine.Frame(kFrame);  // start: the colour at rest is taken here
  Color normal = BaseColor(piece);

  piece.SetEndBoing();  // never squashed: nothing happens
  engine.Frame(kFrame);
  EXPECT_TRUE(Near(piece.transform().localScale(), {0.5f, 0.5f, 0.5f}));

  piece.SetBoing();
  EXPECT_TRUE(Near(piece.transform().localScale(), {1, 0.3f, 1}));
  EXPECT_NE(BaseColor(piece), normal);
  piece.SetEndBoing();
  // Counted with the first recovery already running. An equal count below means the second
  // SetEndBoing started no other, and one less at the end means the recovery has finished.
  size_t running = engine.routines().Count();
  engine.Frame(kFrame);
  piece.SetBoing();
  piece.SetEndBoing();  // while the recovery runs: nothing new starts
  EXPECT_EQ(engine.routines().Count(), running);

  Run(3.5f);
  EXPECT_TRUE(Near(piece.transform().localScale(), {1, 1, 1})) << "not the laid-out half size";
  EXPECT_TRUE(Near(BaseColor(piece), normal));
  EXPECT_EQ(engine.routines().Count(), running - 1);
}

TEST_F(PieceTest, APushFromCloseFreezesThePieceAndOneFromFurtherFreesIt) {
  // The crate stays at the origin, so the length of the source's position is its distance: 1
  // freezes the crate, 2 frees it.
  Piece& crate = Make("Crate", {0, 0, 0});
  crate.Init(nullptr, 1);
  auto* body = crate.GetComponent<Rigidbody>();
  auto* box = crate.GetComponent<BoxCollider>();
  ASSERT_TRUE(body && box) << "a pushable gets its body when placed";

  crate.Push({1, 0, 0}, 10);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_FALSE(box->enabled());

  crate.Push({-2, 0, 0}, 10);
  EXPECT_FALSE(body->isKinematic());
  EXPECT_TRUE(box->enabled());
  // The velocity is read after a frame, which gives the push time to act. The source lies at x -2,
  // so away from it is towards +x.
  engine.Frame(0.02f);
  EXPECT_GT(body->velocity().x, 0) << "pushed away from the source";

  crate.DisableRigidbody();
  EXPECT_TRUE(body->isKinematic());
  EXPECT_FALSE(box->enabled());

  // A Can has no Rigidbody, so both calls must pass quietly and must not add one.
  Piece& can = Make("Can", {0, 0, 0});
  can.Init(nullptr, 0);
  can.Push({1, 0, 0}, 10);  // no body: nothing to freeze or push
  can.DisableRigidbody();
  EXPECT_EQ(can.GetComponent<Rigidbody>(), nullptr);
}

TEST_F(PieceTest, AFadeShrinksThePieceAwayAndSwitchesItOff) {
  Piece& can = Make("Can");
  // Level 1 keeps the full scale, where level 0 would halve it, so the 0.5 expected below is
  // purely the fade's half way.
  can.Init(nullptr, 1);
  // Fade takes its first step with this frame's time: 0.05 s is 0.25 of the way, so the whole fade
  // lasts 0.2 s. The next 0.05 s brings it to 0.5 and the 0.1 s after that to 1.
  engine.Frame(0.05f);
  can.Fade();  // 0.25 of the way at once, at the last frame's pace
  EXPECT_FALSE(can.CanCollect());
  engine.Frame(0.05f);
  EXPECT_TRUE(Near(can.transform().localScale(), Vec3(0.5f)));
  engine.Frame(0.1f);
  EXPECT_TRUE(Near(can.transform().localScale(), vec3::Zero));
  EXPECT_TRUE(can.gameObject().activeSelf());
  engine.Frame(0.02f);
  EXPECT_FALSE(can.gameObject().activeSelf()) << "switched off the frame after it vanished";

  Piece& stain = Make("MudStain");
  stain.Init(nullptr, 0);
  auto* sprite = stain.gameObject().GetComponentInChildren<SpriteRenderer>();
  ASSERT_NE(sprite, nullptr);
  engine.Frame(0.05f);
  stain.Fade();
  engine.Frame(0.05f);
  // Half of 208 / 255 is about 0.408; a stain fades by its sprite's alpha, on the same 0.2 s
  // course as the can's scale.
  EXPECT_NEAR(sprite->color.a, 0.5f * 208 / 255.0f, 0.01f) << "half way, half the alpha";
  engine.Frame(0.1f);
  engine.Frame(0.02f);
  EXPECT_EQ(sprite->color.a, 0);
  EXPECT_FALSE(stain.gameObject().activeSelf());
}

TEST_F(PieceTest, PlacedWithoutASpawnerThePieceIsOptional) {
  Piece& piece = Make("Pebble");
  piece.Init(nullptr, 0);
  EXPECT_TRUE(piece.Optional());
  EXPECT_TRUE(piece.CanCollect());

  // This piece never gets an Init, so its mode and its being optional can only come from Copy.
  Piece& flying = Make("Can");
  flying.Copy(piece);
  EXPECT_EQ(flying.Mode(), piece.Mode());
  EXPECT_TRUE(flying.Optional());
}
