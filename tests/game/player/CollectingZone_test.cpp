// Zones that change what the character collects while it stands in them.
#include "game/player/CollectingZone.h"

#include <gtest/gtest.h>

#include "tests/game/player/PlayerWorld.h"

using game::GameplayMode;

namespace {

// A garden bed east of the character and a yard north of it, side by side at x 5..9.
std::string Zones() {
  auto zone = [](const char* name, const char* mode, int z) {
    return std::string(R"({"name": ")") + name + R"(", "transform": {"position": [7, 0, )" + std::to_string(z) +
           R"(]}, "components": [{"type": "BoxCollider", "isTrigger": true, "center": [0, 1.3, 0], "size": [4, 2, 4]},
             {"type": "CollectingZone", "mode": ")" +
           mode + R"("}]})";
  };
  return player_test::SpawnerJson("Litter") + ", " + zone("Bed", "Plant", 0) + ", " + zone("Yard", "Push", 3);
}

struct Zones : player_test::PlayerWorld {
  void Walk(eng::Vec3 to) {
    MovePlayer(to);
    Run(0.25f);
  }
};

}  // namespace

TEST_F(Zones, TheCharacterCollectsTheZonesKindInsideAndItsOwnAgainOutside) {
  Load(::Zones());
  struct Step {
    const char* where;
    eng::Vec3 at;
    GameplayMode mode;
  };
  // The zones overlap at z 1..2; the character's own volume reaches 0.9 out.
  const Step walk[] = {
      {"outside", {0, 0, 0}, GameplayMode::Vacume},
      {"in the bed", {7, 0, -1}, GameplayMode::Plant},
      {"out again", {0, 0, -1}, GameplayMode::Vacume},
      {"in the yard", {7, 0, 4}, GameplayMode::Push},
      {"where both reach", {7, 0, 1.5f}, GameplayMode::Plant},
      {"on into the yard", {7, 0, 4}, GameplayMode::Push},
      {"straight into the bed", {7, 0, -1}, GameplayMode::Plant},
      {"out of both", {0, 0, -6}, GameplayMode::Vacume},
  };
  for (const Step& s : walk) {
    Walk(s.at);
    EXPECT_EQ(player->currentCurrencyMode, s.mode) << s.where;
  }
}

TEST_F(Zones, AZoneSwitchedOffHandsTheCharacterItsOwnKindBack) {
  Load(::Zones());
  Walk({7, 0, -1});
  ASSERT_EQ(player->currentCurrencyMode, GameplayMode::Plant);
  scene().Find("Bed")->SetActive(false);
  EXPECT_EQ(player->currentCurrencyMode, GameplayMode::Vacume);
  Walk({0, 0, 0});
  EXPECT_EQ(player->currentCurrencyMode, GameplayMode::Vacume);
}
