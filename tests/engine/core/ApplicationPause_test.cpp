// The application's pause and resume hook: game time stands still while away and picks
// up where it stopped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"

namespace eng {
namespace {

// Writes into the same list as PauseListener, so one vector shows how system and component calls
// interleave.
struct OrderProbe : EngineSystem {
  std::vector<std::string>* order;
  explicit OrderProbe(std::vector<std::string>* o) : order(o) {}
  void ApplicationPaused(bool paused) override { order->push_back(paused ? "system paused" : "system resumed"); }
};

struct PauseListener : Component {
  std::vector<std::string>* order = nullptr;
  void OnPause(bool paused) { order->push_back(paused ? "component paused" : "component resumed"); }
};

// Thirty frames pass before the pause and thirty during it; the count staying at 30 shows that
// paused frames are not counted, besides adding no time.
TEST(ApplicationPause, TimeStandsStillAndALongAbsenceIsNotPlayed) {
  Engine engine;
  for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60.0f);
  const double time = engine.gameTime();
  engine.SetApplicationPaused(true);
  for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(engine.time().frameCount, 30);
  EXPECT_DOUBLE_EQ(engine.gameTime(), time);
  engine.SetApplicationPaused(false);
  // Of this 0.333 s, just 1/60 s is added to game time. The shortening holds for one frame: the
  // following 0.1 s is counted in full, giving about 0.1167 s since the pause.
  engine.Frame(1.0f / 3.0f);  // the first frame back spans the whole absence
  EXPECT_NEAR(engine.gameTime() - time, 1.0 / 60.0, 1e-6);
  engine.Frame(0.1f);
  EXPECT_NEAR(engine.gameTime() - time, 1.0 / 60.0 + 0.1, 1e-6) << "later frames keep their time";
}

TEST(ApplicationPause, ComponentsHearItBeforeTheSystemsAndAfterThemOnResume) {
  Engine engine;
  std::vector<std::string> order;
  engine.Provide(std::make_shared<OrderProbe>(&order));
  auto* listener = engine.activeScene().CreateObject("L")->AddComponent<PauseListener>();
  // OnPause uses this pointer unchecked, so it has to be set before the first pause.
  listener->order = &order;
  engine.ApplicationPause.Subscribe(listener, &PauseListener::OnPause);
  engine.SetApplicationPaused(true);
  engine.SetApplicationPaused(true);  // repeats are ignored
  engine.SetApplicationPaused(false);
  EXPECT_EQ(order,
            (std::vector<std::string>{"component paused", "system paused", "system resumed", "component resumed"}));
  engine.ApplicationPause.Unsubscribe(listener, &PauseListener::OnPause);
}

}  // namespace
}  // namespace eng
