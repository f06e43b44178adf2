// Token pools: fixed pools of hidden copies, flights that show, move and hide them, the
// rising "+" numbers and the paced stream of FakeCollect.
#include "game/feedback/PoolTweens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"
#include "game/Game.h"
#include "tests/support/GameModules.h"

namespace {

using eng::GameObject;
using eng::Vec3;
using game::PoolTweens;

// Flies tokens and labels from fixed pools, frame by frame, and checks where they go and when they
// are free again. A pool makes its hidden copies in its first frame, so a test sets the fields,
// runs one frame and only then asks for flights. An active copy is in flight and a hidden one is
// free; that flag is all the tests use to count, follow and await them. The step of 1/32 s is
// exact in floating point, so summed frame times do not drift.
constexpr float kFrame = 1.0f / 32;

// Calls its action in every frame's update, as the player calls FakeCollect.
struct EveryFrame : eng::Component {
  // Must be set before the next frame, because calling an empty std::function throws.
  std::function<void()> action;
  void Update() override { action(); }
};

struct Pools : ::testing::Test {
  eng::Engine engine;
  PoolTweens* pool = nullptr;

  // Installs rendering, the UI and the game's components before any test builds objects, as the
  // pools here use labels, canvases and prefabs.
  Pools() {
    eng::InstallRender(engine);
    eng::InstallUi(engine);
    game::RegisterGameComponents(engine.registry());
    test_support::ProvideStrings(engine);
  }
  eng::Scene& scene() { return engine.activeScene(); }
  // A pool of `amount` token and label copies; it starts with the next frame.
  PoolTweens* MakePool(int amount, bool withTemplates = true) {
    GameObject* o = scene().CreateObject("Pool");
    pool = o->AddComponent<PoolTweens>();
    pool->amount = amount;
    if (withTemplates) {
      GameObject* token = scene().CreateObject("Token");
      token->SetActive(false);
      pool->tweenSample = token;
      GameObject* label = scene().CreateObject("Label");
      label->SetActive(false);
      pool->tweenTextSample = label->AddComponent<eng::TextLabel>();
    }
    return pool;
  }
  // Runs whole frames and rounds up: Run(kFrame) is one frame, Run(0.5f - kFrame) is 15 and Run(1)
  // is 32.
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) engine.Frame(kFrame);
  }
  int Flying() const {
    return static_cast<int>(std::count_if(pool->tweens.begin(), pool->tweens.end(),
                                          [](const eng::Ref<GameObject>& t) { return t->activeSelf(); }));
  }
  // Runs until every token has landed, noting where each one was last placed.
  std::vector<Vec3> Landings() {
    // Positions are noted before each frame, so a token's last entry is where it stood just before
    // it was hidden. The limit of 200 frames, 6.25 s, ends the loop even if a token never lands.
    std::vector<Vec3> last(pool->tweens.size());
    for (int frame = 0; frame < 200 && Flying() > 0; ++frame) {
      for (size_t i = 0; i < last.size(); ++i)
        if (pool->tweens[i]->activeSelf()) last[i] = pool->tweens[i]->transform().position();
      engine.Frame(kFrame);
    }
    return last;
  }
};

TEST_F(Pools, APoolMakesItsCopiesOnceAndFliesAtMostTheFreeOnes) {
  MakePool(20);
  Run(kFrame);
  ASSERT_EQ(pool->tweens.size(), 20u);
  ASSERT_EQ(pool->texttweens.size(), 20u);
  for (auto& token : pool->tweens) {
    EXPECT_FALSE(token->activeSelf());
    EXPECT_EQ(token->transform().parent(), &pool->transform());
  }
  const size_t objects = scene().objectCount();

  // Asks for 30 with 20 copies: all 20 set off and the surplus is neither queued nor made up with
  // new objects. The next request finds none free.
  pool->ShowPool({0, 0, 0}, {10, 0, 0}, 30);
  EXPECT_EQ(Flying(), 20) << "the other ten passes do nothing";
  pool->ShowPool({0, 0, 0}, {10, 0, 0}, 5);
  EXPECT_EQ(Flying(), 20);
  Landings();
  EXPECT_EQ(Flying(), 0);
  pool->ShowPool({0, 0, 0}, {10, 0, 0}, 3);
  EXPECT_EQ(Flying(), 3) << "landed tokens are free again";
  EXPECT_EQ(scene().objectCount(), objects) << "flights create and remove nothing";
}

TEST_F(Pools, APoolWithoutTemplatesDropsEveryRequest) {
  MakePool(20, false);
  auto* caller = scene().CreateObject("Player")->AddComponent<EveryFrame>();
  // Covers the paced stream as well, which is called from the very first frame, while the pool is
  // only starting.
  caller->action = [this] { pool->FakeCollect({1, 0, 0}, {0, 0, 0}); };
  Run(kFrame);
  // Counted after the caller exists, so any later growth could only come from the pool's requests.
  const size_t objects = scene().objectCount();
  pool->ShowPool({0, 0, 0}, {1, 0, 0}, 5);
  pool->ShowAllPool({0, 0, 0}, {1, 0, 0});
  pool->ShowPoolNumber(3);
  Run(1);
  EXPECT_TRUE(pool->tweens.empty());
  EXPECT_TRUE(pool->texttweens.empty());
  EXPECT_EQ(scene().objectCount(), objects);
}

TEST_F(Pools, TwoLegsLandOnTheEndAndOneLegOnTheEndScatteredInXAndY) {
  const Vec3 start{0, 0, 0}, end{10, 5, 3};
  for (bool popMode : {true, false}) {
    // Each mode gets a fresh pool, so the second pass does not depend on tokens from the first.
    MakePool(20);
    pool->popMode = popMode;
    pool->randomPosStart = 0.5f;
    // With a scatter of 2 around (10, 5, 3), a one-leg flight may land at x from 8 to 12 and y
    // from 3 to 7. With two legs the landing must be exact.
    pool->randomPos = 2;
    Run(kFrame);
    pool->ShowPool(start, end, 20);
    for (const Vec3& landed : Landings()) {
      if (popMode) {
        EXPECT_LT(glm::distance(landed, end), 1e-4f);
        continue;
      }
      EXPECT_LE(std::abs(landed.x - end.x), 2.0f);
      EXPECT_LE(std::abs(landed.y - end.y), 2.0f);
      EXPECT_EQ(landed.z, end.z) << "z is never scattered";
    }
  }
}

TEST_F(Pools, TheScaleFollowsItsCurveInTheFirstLegAndHoldsInTheSecond) {
  MakePool(1);
  pool->scaleMode = true;
  pool->scaleCurve = eng::Curve::Linear(0, 0.5f, 1, 2);
  // No scatter, so that the turning point can be compared with an exact x below.
  pool->randomPos = 0;
  pool->collectSpeedSlow = 5;  // legs of about a fifth of a second
  Run(kFrame);
  pool->ShowPool({0, 0, 0}, {10, 0, 0}, 1);
  GameObject* token = pool->tweens[0].get();
  std::vector<float> scales;
  std::vector<float> xs;
  while (token->activeSelf()) {
    scales.push_back(token->transform().localScale().x);
    xs.push_back(token->transform().position().x);
    engine.Frame(kFrame);
  }
  ASSERT_GE(scales.size(), 4u);
  EXPECT_GT(scales.front(), 0.5f);
  EXPECT_TRUE(std::is_sorted(scales.begin(), scales.end())) << "grows through the first leg";
  // The curve ends at 2, so the first sample of that size marks the end of the first leg.
  const auto held = std::find(scales.begin(), scales.end(), 2.0f);
  ASSERT_NE(held, scales.end());
  const size_t firstHeld = held - scales.begin();
  // Requires at least three samples from the turning point on, so the size is seen to hold during
  // flight and not just at the last moment.
  EXPECT_LT(firstHeld + 2, scales.size()) << "the second leg flies on at the last size";
  // One fifth of the way from 0 to 10.
  EXPECT_FLOAT_EQ(xs[firstHeld], 2) << "the turning point, a fifth of the way";
  EXPECT_GT(xs.back(), xs[firstHeld]);
}

TEST_F(Pools, NumbersShowTheLevelPlusOneAndRiseThreeUnitsFollowingThePool) {
  MakePool(2);
  pool->collectSpeed = 2;  // half a second
  Run(kFrame);
  pool->ShowPoolNumber(0);
  pool->ShowPoolNumber(4);
  EXPECT_EQ(pool->texttweens[0]->text, "+1");
  EXPECT_EQ(pool->texttweens[1]->text, "+5");
  // With both labels busy the request is dropped; it must not overwrite a number that is still
  // rising.
  pool->ShowPoolNumber(7);  // both labels are rising
  EXPECT_EQ(pool->texttweens[0]->text, "+1");

  // Moving the pool in mid-flight shows that the label follows it: it ends at the new position
  // plus 3 in y, which is (4, 3, 0).
  pool->transform().SetPosition({4, 0, 0});  // the character walks on
  // After 15 of the 16 frames in half a second the label is at full height and still visible; the
  // next frame hides it.
  Run(0.5f - kFrame);
  GameObject& label = pool->texttweens[0]->gameObject();
  EXPECT_TRUE(label.activeSelf());
  EXPECT_EQ(label.transform().position(), Vec3(4, 3, 0));
  Run(kFrame);
  EXPECT_FALSE(label.activeSelf());
}

TEST_F(Pools, FakeCollectEmitsOnceMoreThanTheDelayGatheredAndDropsTheRest) {
  MakePool(20);
  pool->fakeDelay = 0.3f;
  pool->rescale = {0.1f, 0.2f, 0.3f};
  // A speed of 0.1 makes a leg last about ten seconds against a test of 7/8 s. No token lands, so
  // a higher count always means a new one.
  pool->collectSpeed = 0.1f;  // every token stays in flight for the whole test
  pool->collectSpeedSlow = 0.1f;
  auto* caller = scene().CreateObject("Player")->AddComponent<EveryFrame>();
  caller->action = [this] { pool->FakeCollect({5, 0, 0}, {0, 0, 0}); };
  std::vector<int> emitted;  // frames (of 1/8 s) in which a token set off
  int before = 0;
  for (int frame = 1; frame <= 7; ++frame) {
    // An eighth of a second is exact in floating point: the gathered time is 0.125, 0.25, then
    // 0.375, the first value above 0.3.
    engine.Frame(0.125f);
    if (Flying() > before) emitted.push_back(frame);
    before = Flying();
  }
  // 0.375 s gathered at frame 3; the 0.075 beyond the delay is dropped, so frame 6, not 5.
  EXPECT_EQ(emitted, (std::vector<int>{3, 6}));
  // The token takes the pool's `rescale` as its size.
  EXPECT_EQ(pool->tweens[0]->transform().localScale(), Vec3(0.1f, 0.2f, 0.3f));
}

TEST_F(Pools, HudTokensFlyBetweenCanvasPoints) {
  GameObject* hud = scene().CreateObject("HUD");
  hud->AddComponent<eng::Canvas>();
  GameObject* token = scene().CreateObject("Token", &hud->transform());
  token->AddComponent<eng::RectTransform>()->sizeDelta = {80, 80};
  token->SetActive(false);
  // Leaves out the plain templates, so that the token with a RectTransform made above can be used
  // instead.
  MakePool(3, false);
  // Copies are children of the pool, so the pool has to sit under the canvas for their positions
  // to be canvas points.
  pool->transform().SetParent(&hud->transform());
  pool->tweenSample = token;
  Run(kFrame);
  pool->ShowPool({100, 200, 0}, {500, 1500, 0}, 1);
  GameObject* flying = pool->tweens[0].get();
  Run(kFrame);
  const eng::Vec2 early = flying->GetComponent<eng::RectTransform>()->pivotOnCanvas();
  EXPECT_NE(early, eng::Vec2(500, 1500));
  eng::Vec2 last = early;
  // Keeps the last point seen while the token was shown, as its position after hiding says nothing
  // about the landing.
  while (flying->activeSelf()) {
    last = flying->GetComponent<eng::RectTransform>()->pivotOnCanvas();
    engine.Frame(kFrame);
  }
  EXPECT_NEAR(last.x, 500, 1e-3f);
  EXPECT_NEAR(last.y, 1500, 1e-3f);
}

TEST_F(Pools, TheTokenPoolPrefabsFillTheirPools) {
  eng::AssetLibrary assets(engine, "assets");
  // The two templates are independent: NumberTokens makes ten labels and no tokens, the others
  // twenty tokens and no labels.
  struct Case {
    const char* prefab;
    size_t tokens, labels;
  } cases[] = {
      {"VacumeTokens", 20, 0}, {"NumberTokens", 0, 10}, {"GoldTokens", 20, 0},
      {"TrashTokens", 20, 0},  {"BrickTokens", 20, 0},
  };
  GameObject* hud = scene().CreateObject("HUD");
  hud->AddComponent<eng::Canvas>();
  for (const Case& c : cases) {
    GameObject* copy =
        scene().Instantiate(*assets.Prefab(std::string("prefabs/tokens/") + c.prefab + ".json"), &hud->transform());
    // One frame lets the pool start and make its copies before they are counted.
    Run(kFrame);
    auto* p = copy->GetComponent<PoolTweens>();
    EXPECT_EQ(p->tweens.size(), c.tokens) << c.prefab;
    EXPECT_EQ(p->texttweens.size(), c.labels) << c.prefab;
  }
}

}  // namespace
