// A save that reaches island 8 with no gold can still make its first purchase: the
// cheapest station for sale there costs no more than the island's litter sells for.
// Its seed machine asked 20 gold of litter that sells for 17. (Island 10's robots ask
// more than its litter, but no save comes there without the gold of nine islands.)
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneLoader.h"
#include "game/frame/CurrencyManager.h"
#include "game/frame/GameManager.h"
#include "game/stations/LockStation.h"
#include "game/stations/Station.h"
#include "tests/support/GameModules.h"

namespace {

TEST(FirstPurchase, TheCheapestStationForSaleCostsNoMoreThanTheIslandsLitterSellsFor) {
  int islandsWithPads = 0;
  for (int level : {8}) {
    SCOPED_TRACE("island " + std::to_string(level));
    eng::Engine engine;
    test_support::InstallGameModules(engine);
    engine.Provide<eng::Prefs>(std::make_shared<eng::MemoryPrefs>());
    eng::AssetLibrary assets(engine, "assets");
    engine.NewScene("Level" + std::to_string(level), level);
    eng::LoadSceneFile(engine.activeScene(), "assets/scenes/Level" + std::to_string(level) + ".json", assets);
    for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60);  // the spawners lay out their pieces
    int cheapest = -1;
    for (auto* pad : engine.activeScene().FindObjectsOfType<game::LockStation>()) {
      const game::Station* station = pad->mainStation.get();
      if (!station) continue;
      const int price = station->UnlockPrice();
      if (cheapest < 0 || price < cheapest) cheapest = price;
    }
    if (cheapest < 0) continue;
    ++islandsWithPads;
    const int need = Quillfern::Managers::GameManager::instance->CurrencyManager()->Need();
    EXPECT_LE(cheapest, need / 10) << "the litter (" << need << " units, a tenth of a gold each) pays " << need / 10
                                   << " gold";
  }
  EXPECT_EQ(islandsWithPads, 1);
}

}  // namespace
