// Island 4's first gate, as a new player met it: seen from the field it showed only a
// padlock and a percentage, and walking up beside it, where the gate itself is out of
// view, nothing at all. Its tip, which says what opens it, is read from both.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Camera.h"
#include "engine/render/TextLabel.h"
#include "game/player/Player.h"
#include "game/progression/GateSystem.h"
#include "tests/support/IslandView.h"

namespace {

TEST(GateTips, IslandFoursFirstGateSaysWhatOpensItFromTheFieldAndFromBesideIt) {
  const struct {
    eng::Vec3 at;
    const char* where;
  } cases[] = {{{5.9f, 0, -3.5f}, "in the field, 14 units off"}, {{5.8f, 0, 9.1f}, "beside the gate, by the hedge"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    test_support::IslandView view({390 * 3, 844 * 3, "390x844"}, "Level4", /*holdRig=*/false);
    ASSERT_TRUE(view.Ready());
    eng::Scene& scene = view.scene();
    auto* gate = scene.Find("TargetGate")->GetComponent<game::GateSystem>();
    scene.FindObjectOfType<PlayerSystem::Player>()->transform().SetPosition(c.at);
    view.rig->transform().SetPosition(c.at);
    for (int i = 0; i < 4 * 60; ++i) view.engine.Frame(1.0f / 60);
    ASSERT_TRUE(gate->tipPanel->activeInHierarchy()) << "the tip is up";
    EXPECT_NE(gate->tipText->text.find("Sell all the litter"), std::string::npos) << gate->tipText->text;
    const eng::Vec3 middle = view.camera->WorldToScreenPoint(gate->tipPanel->transform().position());
    EXPECT_GT(middle.z, 0);
    EXPECT_GT(middle.x, 0) << "on the screen";
    EXPECT_LT(middle.x, view.engine.screen().width) << "on the screen";
  }
}

}  // namespace
