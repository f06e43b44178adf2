// A station that an island renames (island 8's idle machine is its seed machine) carries
// the new name on its sign and on its upgrade panel too: a pad that sells "Seed machine"
// must not build a machine signed, or upgraded, under another station's name.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/render/TextLabel.h"
#include "engine/ui/Text.h"
#include "game/stations/LockStation.h"
#include "game/stations/Station.h"
#include "tests/support/IslandView.h"

namespace {

const char* const kIslands[] = {"Level1", "Level2", "Level3", "Level4", "Level5",
                                "Level6", "Level7", "Level8", "Level9", "Level10"};

struct Sign {
  std::string island, station, title, text;
};

TEST(StationSigns, NeverShowAnotherStationsName) {
  std::set<std::string> names;
  std::vector<Sign> signs;
  for (const char* island : kIslands) {
    test_support::IslandView view(test_support::kPhoneShapes[0], island);
    ASSERT_TRUE(view.Ready()) << island;
    for (game::Station* station : view.scene().FindObjectsOfType<game::Station>(true)) {
      if (station->UnlockTitle().empty()) continue;
      names.insert(station->UnlockTitle());
      eng::Transform* text = station->transform().Find("TipPanel/Text");
      auto* label = text ? text->gameObject().GetComponent<eng::TextLabel>() : nullptr;
      if (label) signs.push_back({island, station->gameObject().name(), station->UnlockTitle(), label->text});
      // Every machine shares the HUD's one machine panel.
      if (station->StationMode() != game::StationMode::Idle) continue;
      eng::GameObject* title = view.scene().Find("Hud/Safe/Dock/Idle/Title");
      ASSERT_NE(title, nullptr) << island;
      signs.push_back({island, station->gameObject().name() + "'s panel", station->UnlockTitle(),
                       title->GetComponent<eng::Text>()->text});
    }
  }
  ASSERT_GT(names.size(), 3u);
  for (const Sign& sign : signs) {
    // A sign may say what to do there ("Empty your tank"); a name must be its own.
    if (!names.count(sign.text)) continue;
    EXPECT_EQ(sign.text, sign.title) << sign.island << " " << sign.station << " is sold as '" << sign.title
                                     << "' but signed '" << sign.text << "'";
  }
}

// A sign that asks the player to buy something ("Buy robots here to clear the field") goes
// with the purchase: islands 5 and 10 kept theirs over the garage's working robots.
TEST(StationSigns, ASignAskingForAPurchaseGoesWithIt) {
  int asking = 0;
  for (const char* island : kIslands) {
    test_support::IslandView view(test_support::kPhoneShapes[0], island);
    ASSERT_TRUE(view.Ready()) << island;
    std::vector<eng::TextLabel*> signs;
    for (eng::TextLabel* label : view.scene().FindObjectsOfType<eng::TextLabel>(true))
      if (label->text.rfind("Buy ", 0) == 0 && label->gameObject().activeInHierarchy()) signs.push_back(label);
    if (signs.empty()) continue;
    asking += static_cast<int>(signs.size());
    for (game::Station* station : view.scene().FindObjectsOfType<game::Station>(true))
      if (station->currentlockStation.get()) station->Unlock();
    for (int frame = 0; frame < 90; ++frame) view.engine.Frame(1.0f / 60);
    for (eng::TextLabel* label : signs)
      EXPECT_FALSE(label->gameObject().activeInHierarchy())
          << island << ": '" << label->text << "' still shows with everything bought";
  }
  EXPECT_GE(asking, 3);  // islands 5, 8 and 10
}

}  // namespace
