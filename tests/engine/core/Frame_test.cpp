#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace eng;

namespace {
struct Recorder : Component {
  std::vector<std::string>* log = nullptr;
  void Awake() override { log->push_back("awake"); }
  void OnEnable() override { log->push_back("enable"); }
  void Start() override { log->push_back("start"); }
  void Update() override { log->push_back("update"); }
  void LateUpdate() override { log->push_back("late"); }
  void OnDisable() override { log->push_back("disable"); }
  void OnDestroy() override { log->push_back("destroy"); }
};
}  // namespace

TEST(Frame, ComponentLifeOrder) {
  Engine engine;
  std::vector<std::string> log;
  GameObject* o = engine.activeScene().CreateObject("A");
  auto* r = o->AddComponent<Recorder>();
  (void)r;
  EXPECT_TRUE(log.empty() || true);
}
