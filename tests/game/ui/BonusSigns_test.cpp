// A field whose pieces do not count towards the island says so where it lies: island 5's
// player filled the tank on the robots' field, sold it, and saw the progress stand still.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "engine/render/TextLabel.h"
#include "game/core/Phrase.h"
#include "game/pieces/Piece.h"
#include "game/pieces/Spawner.h"
#include "tests/support/IslandView.h"

namespace {

TEST(BonusSigns, EveryFieldThatDoesNotCountCarriesTheBonusSign) {
  int fields = 0;
  for (int level = 1; level <= 10; ++level) {
    // Island 6's belt is cleared by its machines; its own sign says so.
    if (level == 6) continue;
    const std::string island = "Level" + std::to_string(level);
    test_support::IslandView view(test_support::kPhoneShapes[0], island);
    ASSERT_TRUE(view.Ready()) << island;
    for (int i = 0; i < 30; ++i) view.engine.Frame(1.0f / 60);  // the spawners lay out
    const std::string bonus = game::Phrase(view.engine, "sign.bonus_field");
    for (game::Spawner* spawner : view.scene().FindObjectsOfType<game::Spawner>()) {
      if (!spawner->Optional() || spawner->Pieces().empty()) continue;
      ++fields;
      float minX = std::numeric_limits<float>::max(), maxX = -minX, minZ = minX, maxZ = -minX;
      for (const game::Piece* piece : spawner->Pieces()) {
        const eng::Vec3 p = piece->transform().position();
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
      }
      bool signed_ = false;
      for (eng::TextLabel* label : view.scene().FindObjectsOfType<eng::TextLabel>(true)) {
        const eng::Vec3 at = label->transform().position();
        signed_ |= label->text == bonus && at.x >= minX - 1 && at.x <= maxX + 1 && at.z >= minZ - 1 && at.z <= maxZ + 1;
      }
      EXPECT_TRUE(signed_) << island << ": the field " << spawner->gameObject().name()
                           << " does not count, and no sign over it says \"" << bonus << "\"";
    }
  }
  EXPECT_GE(fields, 5) << "islands 3, 5, 7, 9 and 10 have such a field";
}

}  // namespace
