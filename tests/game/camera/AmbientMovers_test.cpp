// The ambient movers: birds round their loop, wanderers that flee, crowds that mill,
// spinners, labels facing the camera, props that vanish on their own and foot-step
// puffs; and level data they cannot use, which they report and survive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneLoader.h"
#include "game/camera/BirdSystem.h"
#include "game/camera/CrowdSimple.h"
#include "game/camera/RandomMove.h"
#include "game/feedback/BillboardSystem.h"
#include "game/player/FootSteps.h"
#include "tests/support/GameModules.h"

namespace camera_test {
namespace {

using eng::Vec3;

// A power of two, so it is exact in a float and adding it up doesn't drift: 64 frames make one
// second precisely, which the timing checks below rely on.
constexpr float kStep = 1.0f / 64;

// A whole engine with the game's modules, driven frame by frame at a fixed step. The member order
// matters: prefs and assets are built on the engine, and assets is destroyed before it. The prefs
// are provided by a member initialiser, so they are in place before the constructor body installs
// the modules.
struct MoversWorld : ::testing::Test {
  eng::Engine engine;
  eng::Prefs& prefs = engine.Provide<eng::Prefs>(std::make_shared<eng::MemoryPrefs>());
  std::unique_ptr<eng::AssetLibrary> assets;
  eng::PointerState pointer;

  MoversWorld() {
    test_support::InstallGameModules(engine);
    assets = std::make_unique<eng::AssetLibrary>(engine, "assets");
  }
  eng::Scene& scene() { return engine.activeScene(); }
  // Adds the objects to the active scene and runs one frame. A test that measures time therefore
  // starts at kStep and not at 0, and one that loads several levels calls Clear in between.
  void Level(const std::string& objects) {
    eng::LoadSceneText(scene(), "{\"objects\": [" + objects + "]}", "movers level", *assets);
    Frame();
  }
  void Clear() {
    // Loops over a copy of the roots, so that destroying objects can't disturb the list being
    // walked. The flush removes them at once: otherwise the next level's objects, which often have
    // the same names, could be mistaken for the old ones.
    for (eng::Transform* root : std::vector<eng::Transform*>(scene().roots())) scene().Destroy(&root->gameObject());
    scene().FlushDestroyed();
  }
  // Dereferences the result of Find unchecked, so the path must exist. Tests that expect an object
  // to be gone call Find themselves.
  eng::Transform& At(const std::string& path) { return scene().Find(path)->transform(); }
  void Frame() {
    eng::InputFrame input;
    input.pointer = pointer;
    engine.Frame(kStep, input);
    // Down and up mark the moment of a press or release and last a single frame. The rest of the
    // pointer's state stays, so a finger remains where it is until a test moves it.
    pointer.down = pointer.up = false;
  }
  void Run(float seconds) {
    // Rounds to the nearest frame, so a product just under a whole number doesn't lose one: Run(2)
    // is 128 frames, and Run(1 - kStep) is 63.
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) Frame();
  }
  // The log isn't emptied by Clear, so a fragment should name something that only its own case
  // contains.
  bool Warned(const std::string& fragment) { return engine.log().Contains(fragment, eng::LogLevel::Warning); }
};

TEST_F(MoversWorld, ABirdFliesItsLoopInOrderTwoSecondsALegAndRepeats) {
  Level(R"({"name": "Loop", "components": [{"type": "BirdSystem", "speed": 0.5, "moveSpeed": 5,
      "points": [{"ref": "Loop/P0"}, {"ref": "Loop/P1"}, {"ref": "Loop/P2"}, {"ref": "Loop/P3"}],
      "bird": {"ref": "Loop/Bird"}, "target": {"ref": "Loop/Guide"}}],
     "children": [{"name": "Bird"}, {"name": "Guide"},
       {"name": "P0", "transform": {"position": [0, 4, 0]}}, {"name": "P1", "transform": {"position": [10, 4, 0]}},
       {"name": "P2", "transform": {"position": [10, 4, 10]}}, {"name": "P3", "transform": {"position": [0, 4, 10]}}]})");
  auto& bird = *scene().Find("Loop")->GetComponent<game::BirdSystem>();
  const Vec3 points[] = {{0, 4, 0}, {10, 4, 0}, {10, 4, 10}, {0, 4, 10}};
  const int legs[] = {0, 1, 2, 3, 0, 1};
  for (int i = 0; i < 6; ++i) {
    // Level has already run one frame, so 63 more reach 1 s, the middle of the first two-second
    // leg. Steps of 2 s then hit the middle of each later one: at 9 s, i = 4, the bird is back on
    // leg 0.
    Run(i == 0 ? 1 - kStep : 2);  // the middle of leg i
    EXPECT_EQ(bird.Leg(), legs[i]) << "at " << 1 + 2 * i << " s";
    // The remainder closes the loop: leg 3 runs from the last point to the first, with its middle
    // at (0, 4, 5).
    const Vec3 middle = (points[legs[i]] + points[(legs[i] + 1) % 4]) * 0.5f;
    EXPECT_LT(eng::Distance(At("Loop/Guide").position(), middle), 0.01f) << "guide halfway along leg " << legs[i];
    // The guide is checked tightly and the bird loosely, because the bird follows the guide and
    // lags a little.
    EXPECT_LT(eng::Distance(At("Loop/Bird").position(), middle), 1.5f) << "the bird close behind";
  }
}

TEST_F(MoversWorld, AWandererFleesFastWhileThePlayerIsNearAndStrollsOtherwise) {
  struct Case {
    float playerDistance;
    bool flees;
  } cases[] = {{1.5f, true}, {6, false}};
  // The hen's range is 2, so a player at 1.5 is inside it and one at 6 is outside.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playerDistance);
    Clear();
    Level(R"({"name": "Player", "tag": "Player", "transform": {"position": [)" + std::to_string(-c.playerDistance) +
          R"(, 0, 0]}},
        {"name": "Hen", "components": [{"type": "RandomMove", "range": 2, "center": {"ref": "Hen/Center"},
          "target": {"ref": "Hen/Target"}}, {"type": "Animator"}],
         "children": [{"name": "Center"}, {"name": "Target"}]})");
    auto& hen = *scene().Find("Hen")->GetComponent<game::RandomMove>();
    auto& animator = *scene().Find("Hen")->GetComponent<eng::Animator>();
    eng::Transform& target = *hen.target;
    // If the target stayed a child it would move along with the hen, which could then never reach
    // it.
    EXPECT_EQ(target.parent(), nullptr) << "the markers leave the wanderer";
    Frame();
    int repicks = 0;
    float away = 0;
    Vec3 last = target.position();
    for (int i = 0; i < 20; ++i) {
      // The player follows at a fixed distance. Left standing, it would soon be out of range of a
      // fleeing hen, and the case would change halfway through.
      At("Player").SetPosition(At("Hen").position() - Vec3(c.playerDistance, 0, 0));  // keep the distance
      Frame();
      if (eng::Distance(target.position(), last) > 1e-6f) ++repicks;
      // The target's x offset from the centre is summed, since single picks are random and only
      // their average shows the direction.
      away += target.position().x - hen.center->position().x;
      last = target.position();
    }
    EXPECT_EQ(hen.Spotted(), c.flees);
    if (c.flees) {
      // Fleeing multiplies the strolling range of 0.5 to 1.5 by five, which gives 2.5 to 7.5.
      EXPECT_GE(hen.Speed(), 0.5f * 5);
      EXPECT_LE(hen.Speed(), 1.5f * 5);
      EXPECT_EQ(animator.speed, 2);
      EXPECT_EQ(repicks, 20) << "a new leg every frame";
      EXPECT_GT(away / 20, 0.5f) << "on average away from the player, who is at -x";
    } else {
      EXPECT_GE(hen.Speed(), 0.5f);
      EXPECT_LE(hen.Speed(), 1.5f);
      EXPECT_EQ(animator.speed, 1);
      // Twenty frames last about 0.3 s, little time for a stroller to finish a leg and pick a new
      // one.
      EXPECT_LT(repicks, 3);
    }
  }
}

TEST_F(MoversWorld, ACrowdMillsAroundItsTargetInsideItsRectangle) {
  std::string members;
  for (int i = 0; i < 6; ++i) members += R"(, {"name": "M)" + std::to_string(i) + R"("})";
  Level(R"({"name": "Crowd", "transform": {"position": [0, 0.5, 0]},
     "components": [{"type": "CrowdSimple", "randomRange": 1, "startPos": {"ref": "Crowd/Start"},
       "endPos": {"ref": "Crowd/End"}, "crowdTarget": {"ref": "Crowd/Target"}}],
     "children": [{"name": "Start", "transform": {"position": [-4, 0, -2]}},
                  {"name": "End", "transform": {"position": [4, 0, 2]}}, {"name": "Target"})" +
        members + "]}");
  auto& crowd = *scene().Find("Crowd")->GetComponent<game::CrowdSimple>();
  // There are nine children, and the two corners and the target don't count as members.
  EXPECT_EQ(crowd.Members(), 6) << "every child but the corners and the target";
  float targetTravel = 0;
  Vec3 last = At("Crowd/Target").position();
  // Twenty seconds, with the limits checked in every frame, because the movement is random and a
  // single look could miss a stray step.
  for (int i = 0; i < 20 * 64; ++i) {
    Frame();
    const Vec3 t = At("Crowd/Target").position();
    targetTravel += eng::Distance(t, last);
    last = t;
    // The corners set the rectangle, 4 to each side in x and 2 in z, with a little slack for
    // rounding. The target stays at the crowd's own height of 0.5 throughout.
    ASSERT_LE(std::abs(t.x), 4 + 1e-4f);
    ASSERT_LE(std::abs(t.z), 2 + 1e-4f);
    ASSERT_FLOAT_EQ(t.y, 0.5f);
    for (int m = 0; m < 6; ++m) {
      eng::Transform& member = At("Crowd/M" + std::to_string(m));
      // A member heads for a spot within randomRange of where the target was.
      ASSERT_LT(glm::distance(glm::vec2(member.position().x, member.position().z), glm::vec2(t.x, t.z)), 6.0f);
      // Members may sit from 0.7 below to 0.2 above the crowd's height, here from -0.2 to 0.7.
      ASSERT_GE(member.position().y, 0.5f - 0.7f - 1e-4f);
      ASSERT_LE(member.position().y, 0.5f + 0.2f + 1e-4f);
    }
  }
  // This is the length of the path and not the distance from the start, so a target that circles
  // back still counts as roaming.
  EXPECT_GT(targetTravel, 5) << "the target roams";
  for (int m = 0; m < 6; ++m) {
    const float scale = At("Crowd/M" + std::to_string(m)).localScale().x;
    EXPECT_GE(scale, 0.5f);
    EXPECT_LE(scale, 1.2f);
  }
}

TEST_F(MoversWorld, ASelfRemovingPropVanishesAfterItsLifetimeHavingShrunkToNothing) {
  std::string props;
  // Each prop gets its own lifetime between 3 and 4 s, so eight of them try several values in one
  // run.
  for (int i = 0; i < 8; ++i)
    props += std::string(i ? ", " : "") + R"({"name": "Prop)" + std::to_string(i) +
             R"(", "transform": {"position": [)" + std::to_string(i * 2) +
             R"(, 1, 0]}, "components": [{"type": "SefDestruction", "life": [3, 4]}]})";
  Level(props);
  float smallest[8], gone[8];
  std::fill(std::begin(smallest), std::end(smallest), 1.0f);
  // -1 means not gone yet. A prop that never vanished would keep it and fail the lower limit
  // below.
  std::fill(std::begin(gone), std::end(gone), -1.0f);
  for (int frame = 1; frame <= 5 * 64; ++frame) {
    Frame();
    const float now = frame * kStep;
    for (int i = 0; i < 8; ++i) {
      // Looked up anew in each frame, since a pointer kept from an earlier one would dangle once
      // the prop has been destroyed.
      eng::GameObject* prop = scene().Find("Prop" + std::to_string(i));
      if (!prop) {
        if (gone[i] < 0) gone[i] = now;
        continue;
      }
      smallest[i] = std::min(smallest[i], prop->transform().localScale().x);
      // Before the shortest lifetime is over nothing may have begun to shrink.
      if (now < 3) {
        EXPECT_EQ(prop->transform().localScale(), Vec3(1)) << i << " untouched before 3 s";
      }
    }
  }
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    // Props vanish about 0.2 s after their lifetime ends, which makes 3.2 to 4.2 s. The frame run
    // by Level isn't counted in now, so a prop may appear to go one step early; the upper limit
    // allows two steps.
    EXPECT_GE(gone[i], 3.2f - kStep);
    EXPECT_LE(gone[i], 4.2f + 2 * kStep);
    EXPECT_LT(smallest[i], 0.1f) << "shrunk to nothing first";
  }
}

TEST_F(MoversWorld, ASpinnerTurnsAboutItsOwnAxesAtItsRate) {
  Level(R"({"name": "Sails", "transform": {"rotation": [0, 90, 0]},
     "components": [{"type": "Rotator", "direction": [0, 0, 45]}]})");
  // The sails start turned by 90 degrees, so their own z differs from the world's. Spinning about
  // the world's z would swing this direction away.
  const Vec3 axis = At("Sails").forward();
  Run(2);
  EXPECT_LT(eng::Distance(At("Sails").forward(), axis), 1e-4f) << "turns about its own z";
  // Two seconds at 45 degrees each make 90, and the frame run by Level adds 45 / 64, about 0.7.
  // The tolerance is smaller than that, so the extra frame has to be counted.
  EXPECT_NEAR(eng::Angle(At("Sails").rotation(), eng::Euler(0, 90, 0)), 90 + 45 * kStep, 0.5f);
}

// The game's camera looks down at 48 degrees; a label passes under it anywhere across
// the screen, near its bottom edge too. The label keeps its tilt and turns only its
// heading, to the camera's view: its text runs level and left to right on the screen,
// and its top is up, wherever it is seen. (Turned to the camera's position instead, a
// label under the camera swings sideways and then over as the camera passes it.)
TEST_F(MoversWorld, ALabelKeepsItsTiltAndReadsLevelAndUprightAnywhereOnTheScreen) {
  // A portrait screen, whose size the on-screen limits below repeat.
  engine.screen().width = 1080;
  engine.screen().height = 1920;
  struct Case {
    // The label stands at height 2, which is why 2 is added to the camera's y when the level is
    // written.
    Vec3 camera;  // from the label
    float heading;
    const char* where;
  } cases[] = {
      {{0, 12, -10}, 0, "middle of the screen"},    {{-3, 12, -9}, 0, "right of the middle"},
      {{3, 12, -3}, 0, "bottom left, close"},       {{-3, 12, -3}, 0, "bottom right, close"},
      {{0.2f, 12, -2.7f}, 0, "bottom edge, close"}, {{3.2f, 12, 3.1f}, 200, "a camera turned round, lower right"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Clear();
    Level(R"({"name": "Cam", "tag": "MainCamera", "transform": {"position": [)" + std::to_string(c.camera.x) + ", " +
          std::to_string(c.camera.y + 2) + ", " + std::to_string(c.camera.z) + R"(], "rotation": [48, )" +
          std::to_string(c.heading) + R"(, 0]}, "components": [{"type": "Camera", "fieldOfView": 60}]},
        {"name": "Label", "transform": {"position": [0, 2, 0], "rotation": [40, 0, 0]},
         "components": [{"type": "BillboardSystem"}]})");
    Frame();
    const eng::Camera& camera = *scene().Find("Cam")->GetComponent<eng::Camera>();
    const eng::Transform& label = At("Label");
    EXPECT_NEAR(label.localEulerAngles().x, 40, 0.01f) << "tilt kept";
    const Vec3 middle = camera.WorldToScreenPoint(label.position());
    // A guard on the case itself: z must be positive for a point in front of the camera, and a
    // label out of view would make the checks below meaningless.
    ASSERT_TRUE(middle.z > 0 && middle.x > 0 && middle.x < 1080 && middle.y > 0 && middle.y < 1920)
        << "on the screen at " << middle.x << ", " << middle.y;
    // Text reads along +x and its top is +y (screen rows count from the top).
    const Vec3 right = camera.WorldToScreenPoint(label.position() + label.right() * 0.5f) - middle;
    // Both directions are measured as small steps from the label's middle, projected to the
    // screen, so they show what a player sees and not just the rotation's numbers.
    const Vec3 up = camera.WorldToScreenPoint(label.position() + label.up() * 0.5f) - middle;
    EXPECT_GT(right.x, 0) << "reads left to right";
    // A slope of at most one in ten, just under 6 degrees.
    EXPECT_LT(std::abs(right.y), 0.1f * right.x) << "the text runs level, not aslant";
    EXPECT_LT(up.y, 0) << "its top is up";
  }
}

// Walking drives the joystick through the pointer; the feet are moved by the test.
TEST_F(MoversWorld, FootPuffsPlayEachTimeAFootComesDownWhileWalkingAndNeverStanding) {
  // The joystick is stretched over the whole canvas, so a touch needn't hit its base. Each puff is
  // a single short burst, over well before the foot moves again, so every landing shows up as a
  // new start of the particle system.
  Level(R"({"name": "HUD", "components": [{"type": "Canvas"}], "children": [{"name": "Joystick", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Joystick", "joystickSize": 250, "joystickBound": {"ref": "HUD/Joystick/Base"},
         "joystickPointer": {"ref": "HUD/Joystick/Base/Knob"}}],
       "children": [{"name": "Base", "components": [{"type": "RectTransform", "sizeDelta": [250, 250]}, {"type": "Image"}],
         "children": [{"name": "Knob", "components": [{"type": "RectTransform", "sizeDelta": [110, 110]}, {"type": "Image"}]}]}]}]},
      {"name": "GameManager", "components": [{"type": "GameManager", "joystick": {"ref": "HUD/Joystick"},
        "gameSettings": "settings/GameSettings.json"}]},
      {"name": "Walker", "components": [{"type": "FootSteps", "right": {"ref": "Walker/Right"}, "left": {"ref": "Walker/Left"}}],
       "children": [
         {"name": "Right", "components": [{"type": "ParticleSystem", "looping": false, "playOnAwake": false, "emissionRate": 0,
           "bursts": [{"time": 0, "count": 3}], "startLifetime": [0.05, 0.05], "duration": 0.05}]},
         {"name": "Left", "components": [{"type": "ParticleSystem", "looping": false, "playOnAwake": false, "emissionRate": 0,
           "bursts": [{"time": 0, "count": 3}], "startLifetime": [0.05, 0.05], "duration": 0.05}]}]})");
  auto* right = scene().Find("Walker/Right")->GetComponent<eng::ParticleSystem>();
  auto* left = scene().Find("Walker/Left")->GetComponent<eng::ParticleSystem>();
  // One step: the right foot lifts and comes down while the left stays up; 0.25 s each.
  auto step = [&](int puffsWanted, const char* what) {
    int puffs = 0;
    // First lifted at 0.15, then down at 0.05, for 16 frames each, which is a quarter of a second.
    for (const float height : {0.15f, 0.05f}) {
      At("Walker/Right").SetPosition({0.2f, height, 0});
      At("Walker/Left").SetPosition({-0.2f, 0.15f, 0});
      for (int i = 0; i < 16; ++i) {
        const bool was = right->isPlaying();
        Frame();
        // Counts the changes from still to playing, so a puff that lasts several frames is one
        // puff.
        if (right->isPlaying() && !was) ++puffs;
      }
    }
    EXPECT_EQ(puffs, puffsWanted) << what;
    EXPECT_FALSE(left->isPlaying()) << "a lifted foot makes no puff";
  };
  // The same foot movement without walking must give nothing, so a landing alone isn't enough.
  step(0, "standing");
  step(0, "standing");
  // The press gets a frame of its own and the drag follows in the next, so the joystick sees a
  // movement of 120 pixels from where it was touched. Nothing releases the pointer, so the walk
  // goes on through both steps.
  pointer = {true, false, true, {540, 1500}};
  Frame();
  pointer.position = {540, 1380};
  Frame();
  step(1, "walking");
  step(1, "walking");
}

TEST_F(MoversWorld, ARollTakesTenSecondsFromTwoToMinusTwoReshapingThenStopsSpinning) {
  // The roll is placed at x = 5, but its movement sets x itself, from 2 at the start; only z
  // survives from the level. The curves are read against the blend weight, which runs from 0 to
  // 100.
  Level(R"({"name": "Roll", "transform": {"position": [5, 0, 3]},
     "components": [{"type": "RollSystem", "skinnedMeshRenderer": {"ref": "Roll/Core/Hay"}, "mat": {"ref": "Roll/Core/Hay"},
       "pivot": {"ref": "Roll/Core"}, "pivotPos": {"linear": [0, 0.5, 100, 0.1]},
       "rootYPosition": {"linear": [0, 1, 100, 0]}, "tile": {"linear": [0, 1, 100, 3]},
       "offset": {"linear": [0, 0, 100, 2]}}],
     "children": [{"name": "Core", "children": [{"name": "Hay", "components": [{"type": "SkinnedMeshRenderer",
       "mesh": {"shape": "cylinder", "radius": 0.6}, "blendShapes": [{"shape": "cylinder", "radius": 0.2}]}]}]}]})");
  auto& hay = *scene().Find("Roll/Core/Hay")->GetComponent<eng::SkinnedMeshRenderer>();
  eng::Transform& core = At("Roll/Core");
  // In 10 s x goes from 2 to -2 while the weight goes from 0 to 100, so at 2.5 s x is 1 and the
  // weight 25. The last check, at 12 s, shows that everything holds after the end.
  struct Check {
    float at;  // seconds since the start
    float x, weight;
  } checks[] = {{2.5f, 1, 25}, {5, 0, 50}, {10, -2, 100}, {12, -2, 100}};
  float now = kStep;  // the first frame has run
  for (const Check& c : checks) {
    SCOPED_TRACE(c.at);
    const eng::Quat spinBefore = core.localRotation();
    // The times count from the start, so only the difference to the previous check is run.
    Run(c.at - now);
    now = c.at;
    EXPECT_NEAR(At("Roll").position().x, c.x, 0.02f);
    EXPECT_NEAR(At("Roll").position().z, 3, 1e-5f) << "z is left alone";
    // The curves by numbers, at weight 25: the height is 1 - 0.25 = 0.75, the texture scale 1 +
    // 0.5 = 1.5, and the core's height 0.5 - 0.1 = 0.4.
    EXPECT_NEAR(At("Roll").position().y, 1 - c.weight / 100, 0.02f);
    EXPECT_NEAR(hay.GetBlendShapeWeight(0), c.weight, 0.2f);
    EXPECT_NEAR(hay.material().GetTextureScale().x, 1 + 2 * c.weight / 100, 0.02f);
    EXPECT_NEAR(core.localPosition().y, 0.5f - 0.4f * c.weight / 100, 0.01f);
    // Only the 12 s check comes here. Its earlier rotation was taken at 10 s, so the spin must
    // have stopped by then and not merely slowed down.
    if (c.at > 10.5f) {
      EXPECT_EQ(core.localRotation(), spinBefore) << "done: the core no longer spins";
    } else {
      EXPECT_GT(eng::Angle(core.localRotation(), spinBefore), 1) << "still spinning";
    }
  }
}

// A level that a mover can't use, with the warning it must cause. The warning names the object
// and, where a single field is to blame, the field too. Each case uses an object name of its own,
// because the log keeps the warnings of earlier cases.
struct BadCase {
  const char* what;
  std::string objects;
  const char* warning;
};

TEST_F(MoversWorld, LevelDataAMoverCannotUseIsReportedByNameAndNothingBreaks) {
  const BadCase cases[] = {
      {"a crowd with no members",
       R"({"name": "Lonely", "components": [{"type": "CrowdSimple", "startPos": {"ref": "Lonely/S"},
           "endPos": {"ref": "Lonely/E"}, "crowdTarget": {"ref": "Lonely/T"}}],
          "children": [{"name": "S"}, {"name": "E"}, {"name": "T"}]})",
       "object \"Lonely\": has no members"},
      {"a crowd without its corners",
       R"({"name": "Loose", "components": [{"type": "CrowdSimple", "crowdTarget": {"ref": "Loose/T"}}],
          "children": [{"name": "T"}, {"name": "M"}]})",
       "object \"Loose\", field \"CrowdSimple.startPos\": is not set"},
      {"a bird loop of one point",
       R"({"name": "Dot", "components": [{"type": "BirdSystem", "points": [{"ref": "Dot/P"}],
           "bird": {"ref": "Dot/B"}, "target": {"ref": "Dot/G"}}],
          "children": [{"name": "P"}, {"name": "B"}, {"name": "G"}]})",
       "object \"Dot\", field \"BirdSystem.points\": needs at least two points"},
      {"a bird loop without a bird",
       R"({"name": "Empty", "components": [{"type": "BirdSystem", "points": [{"ref": "Empty/P"}, {"ref": "Empty/Q"}],
           "target": {"ref": "Empty/G"}}],
          "children": [{"name": "P"}, {"name": "Q"}, {"name": "G"}]})",
       "object \"Empty\", field \"BirdSystem.bird\": is not set"},
      {"a wanderer without markers", R"({"name": "Stray", "components": [{"type": "RandomMove"}]})",
       "object \"Stray\", field \"RandomMove.center\": is not set"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    Clear();
    Level(c.objects);
    EXPECT_TRUE(Warned(c.warning));
    // Two more seconds of frames, since a missing reference could just as well break an update
    // after the warning was given.
    Run(2);
  }
  // Relies on the wanderer being the last case: Clear runs at the start of each round, so a case
  // added after it would have removed "Stray" by now.
  EXPECT_GT(eng::Distance(At("Stray").position(), Vec3(0)), 0.01f) << "a wanderer still wanders without its markers";
}

}  // namespace
}  // namespace camera_test
