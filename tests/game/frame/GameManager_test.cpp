// The level's access point: the gate check, speed and direction from the joystick, and
// the level-start report.
#include "game/frame/GameManager.h"

#include <gtest/gtest.h>

#include "engine/core/PlatformInfo.h"
#include "engine/core/ReportStore.h"
#include "engine/prefs/Prefs.h"
#include "game/progression/GateSystem.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AnalyticsSdk.h"
#include "tests/game/frame/JoystickRig.h"

using eng::Vec2;
using eng::Vec3;
using Quillfern::Managers::GameManager;

namespace {
// Fixture that joins a GameManager to the rig's joystick. A test makes the manager, runs a frame,
// drags, and reads speed and direction from the manager.
struct Manager : ::testing::Test, JoystickRig {
  GameManager* manager = nullptr;
  GameManager* MakeManager(Vec3 euler = {0, 0, 0}) {
    eng::GameObject* o = engine.activeScene().CreateObject("GameManager");
    o->transform().SetEulerAngles(euler);
    engine.activeScene().BeginBuilding();
    manager = o->AddComponent<GameManager>();
    // The joystick is assigned before EndBuilding, while the scene is still being built.
    manager->joystick = joystick;
    engine.activeScene().EndBuilding();
    return manager;
  }
  // Press and move are separate steps because the joystick measures the drag from the point of the
  // press. The offset is therefore the whole deflection.
  void Drag(Vec2 offset) {
    Down({540, 900});
    MoveTo(Vec2(540, 900) + offset);
  }
};

void ExpectNear(Vec3 got, Vec3 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}
}  // namespace

// The first number in the message counts end gates and the second target gates. A gate with both
// flags counts in both, so the third case gives 1 and 3. One gate of each kind, or no gate at all,
// logs nothing.
TEST(ManagerGates, MoreThanOneEndOrTargetGateIsLogged) {
  struct Case {
    std::vector<std::pair<bool, bool>> gates;  // (end, target)
    std::string error;                         // empty: none
  } cases[] = {
      {{{true, false}, {true, false}}, "Gates bios 2  0  0"},
      {{{true, false}, {false, true}}, ""},
      {{{false, true}, {false, true}, {true, true}}, "Gates bios 1  3  0"},
      {{}, ""},
  };
  for (auto& c : cases) {
    // A new engine per case keeps the gates and log lines of one case out of the next.
    eng::Engine engine;
    for (auto [end, target] : c.gates) {
      auto* g = engine.activeScene().CreateObject("Gate")->AddComponent<game::GateSystem>();
      g->endMode = end;
      g->targetMode = target;
    }
    auto* manager = engine.activeScene().CreateObject("GameManager")->AddComponent<GameManager>();
    engine.Frame(0.01f);  // the level runs on
    EXPECT_EQ(GameManager::instance.get(), manager);
    EXPECT_TRUE(manager->onetimeCheck);
    if (c.error.empty()) {
      EXPECT_EQ(engine.log().Count(eng::LogLevel::Error), 0) << c.gates.size();
    } else {
      ASSERT_EQ(engine.log().Count(eng::LogLevel::Error), 1) << c.error;
      EXPECT_EQ(engine.log().Lines().front().text, c.error);
    }
  }
}

// Speed grows faster than the drag: half the knob's travel, 62.5 of 125, gives 25 and not 50. The
// direction keeps the plain share, so its length is 0.5 there. The drag (75, 100) is exactly 125
// long, which gives 0.6 and 0.8.
TEST_F(Manager, SpeedAndDirectionFollowTheJoystick) {
  MakeManager();
  Frame();
  struct Case {
    Vec2 drag;  // canvas units from the press; the knob travels 125
    float speed;
    Vec3 direction;
  } cases[] = {
      {{75, 100}, 100, {0.6f, 0, 0.8f}}, {{0, 125}, 100, {0, 0, 1}}, {{125, 0}, 100, {1, 0, 0}},
      {{0, 62.5f}, 25, {0, 0, 0.5f}},    {{0, 0}, 0, {0, 0, 0}},
  };
  for (auto& c : cases) {
    const std::string what = std::to_string(c.drag.x) + "," + std::to_string(c.drag.y);
    Drag(c.drag);
    EXPECT_NEAR(manager->GetCharacterSpeed(), c.speed, 1e-3f) << what;
    ExpectNear(manager->GetCharacterDirection(), c.direction, what);
    // Releases before the next case, so each drag starts with its own press.
    Up();
  }
  EXPECT_EQ(manager->GetCharacterSpeed(), 0.0f);
  ExpectNear(manager->GetCharacterDirection(), {0, 0, 0}, "released");
}

// A full drag forward comes out as sin 30 = 0.5 in y and cos 30 = 0.866 in z. The direction is
// turned by the manager's own rotation and not flattened onto the ground.
TEST_F(Manager, TheManagersTiltTurnsTheDirection) {
  MakeManager({30, 0, 0});
  Frame();
  Drag({0, 125});
  ExpectNear(manager->GetCharacterDirection(), {0, 0.5f, 0.8660254f}, "tilted 30 degrees");
}

// No joystick is assigned here, and both getters have to return zero instead of reading through
// the empty reference.
TEST(ManagerWithoutJoystick, StandsStill) {
  eng::Engine engine;
  auto* manager = engine.activeScene().CreateObject("GameManager")->AddComponent<GameManager>();
  EXPECT_EQ(manager->GetCharacterSpeed(), 0.0f);
  EXPECT_EQ(manager->GetCharacterDirection(), Vec3(0));
}

TEST(ManagerLevelStart, ReportedOnlyOnPhonesWithConsent) {
  struct Case {
    bool phone;
    bool consent;
    bool reported;
  } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
  for (auto& c : cases) {
    eng::Engine engine;
    // The saved level is the source of both 3s in the expected report.
    engine.Provide<eng::Prefs>(std::make_shared<eng::MemoryPrefs>()).SetInt("Level", 3);
    auto store = std::make_shared<eng::MemoryReportStore>();
    engine.Provide<eng::ReportStore>(store);
    engine.Provide(std::make_shared<eng::PlatformInfo>(eng::PlatformInfo{"web", c.phone}));
    // Consent is set through a temporary object, yet the analytics manager made afterwards acts on
    // it, so the answer outlives that object. It has to be given before the level starts, when the
    // report is decided.
    Quillfern::Managers::AnalyticsSdk(engine).SetConsent(c.consent);
    engine.activeScene().CreateObject("Analytics")->AddComponent<Quillfern::Managers::AnalyticsManager>()->Init();
    engine.activeScene().CreateObject("GameManager")->AddComponent<GameManager>();
    engine.Frame(0.01f);
    const std::string what = std::string(c.phone ? "phone" : "desktop") + (c.consent ? " with" : " without");
    // Asserted rather than expected, because the next check reads lines()[0].
    ASSERT_EQ(store->lines().size(), c.reported ? 1u : 0u) << what;
    if (c.reported) {
      EXPECT_EQ(store->lines()[0], R"({"event":"progression_start","level":3,"params":{"Level number":3}})");
    }
  }
}
