// The land grid: the first tile, tiles laid at tapped sides, busy sides, taps through
// the pointer, and bad tile data. Runs the real tile prefab (sides 3 units out).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/SceneLoader.h"
#include "game/core/GameSettings.h"
#include "game/frame/CurrencyManager.h"
#include "game/frame/GameManager.h"
#include "game/progression/Land.h"
#include "game/progression/LandCreator.h"
#include "game/progression/LandParts.h"
#include "game/progression/MouseClick.h"
#include "tests/support/GameModules.h"

using eng::Vec3;
using LandSystem::Land;
using LandSystem::LandCreator;
using LandSystem::LandParts;

namespace {

constexpr float kFrame = 1.0f / 64;
enum Side { East, West, North, South };  // the order of the tile's parts

struct LandGrid : ::testing::Test {
  eng::Engine engine;
  std::unique_ptr<eng::AssetLibrary> assets;
  LandCreator* creator = nullptr;

  LandGrid() {
    test_support::InstallGameModules(engine);
    assets = std::make_unique<eng::AssetLibrary>(engine, "assets");
  }
  // A camera high above the grid looking down at it, and the creator.
  void Load(const std::string& tile = R"({"prefab": "prefabs/land/LandTile.json"})", const std::string& extra = "") {
    eng::LoadSceneText(engine.activeScene(),
                       R"({"objects": [)" + extra + R"(
      {"name": "Camera", "transform": {"position": [0, 20, -8], "rotation": [65, 0, 0]},
       "components": [{"type": "Camera", "isMain": true}]},
      {"name": "Creator", "components": [{"type": "LandCreator", "landSample": )" +
                           tile + "}]}]}",
                       "land test", *assets);
    creator = engine.activeScene().Find("Creator")->GetComponent<LandCreator>();
    Frame();
  }
  void Frame(const eng::InputFrame& input = {}) { engine.Frame(kFrame, input); }
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) Frame();
  }
  Land& Tile(size_t i) { return *creator->AllLands().at(i); }
  LandParts& Part(size_t tile, Side side) { return *Tile(tile).AllParts().at(side); }
  bool ButtonShown(LandParts& part) { return part.button->activeSelf(); }
  size_t Count() const { return creator->AllLands().size(); }
  // Every pair of tiles stands apart.
  void ExpectNoTwoInOnePlace() {
    for (size_t i = 0; i < Count(); ++i)
      for (size_t j = i + 1; j < Count(); ++j)
        EXPECT_GT(eng::Distance(Tile(i).RestPosition(), Tile(j).RestPosition()), 1) << "tiles " << i << " and " << j;
  }
  // A person's tap: the pointer goes down and comes up on the button's screen point.
  eng::Vec2 OnScreen(LandParts& part) {
    const Vec3 p = eng::MainCamera(engine)->WorldToScreenPoint(part.button->transform().position());
    return {p.x, p.y};
  }
  void Tap(eng::Vec2 at) {
    eng::InputFrame input;
    input.pointer = {true, true, false, at};
    Frame(input);
  }
  void Press(eng::Vec2 at, bool down, bool up) {
    eng::InputFrame input;
    input.pointer = {down, up, !up, at};
    Frame(input);
  }
};

}  // namespace

TEST_F(LandGrid, OneTileStartsAtTheOriginWithOneLookAndRisesFromTwoUnitsDown) {
  Load();
  ASSERT_EQ(Count(), 1u);
  Land& tile = Tile(0);
  EXPECT_LT(tile.transform().position().y, -1.5f) << "still low after one frame";
  EXPECT_EQ(tile.RestPosition(), Vec3(0));
  int shown = 0;
  for (auto& variant : tile.games) shown += variant->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);
  Run(0.3f);
  EXPECT_LT(tile.transform().position().y, 0) << "a third of a second to rise";
  Run(0.1f);
  EXPECT_EQ(tile.transform().position(), Vec3(0));
  for (Side s : {East, West, North, South}) {
    EXPECT_FALSE(Part(0, s).Busy());
    EXPECT_TRUE(ButtonShown(Part(0, s)));
    EXPECT_EQ(Part(0, s).GetLand(), &tile);
    EXPECT_EQ(Part(0, s).id, static_cast<int>(s));
  }
}

TEST_F(LandGrid, TappingAFreeSideLaysATileThereAndBothFacingSidesTurnBusyAtOnce) {
  struct Case {
    Side side;
    Vec3 at;
    Side facing;  // the new tile's side that lies on the first tile
  };
  for (const Case c : {Case{East, {3, 0, 0}, West}, Case{West, {-3, 0, 0}, East}, Case{North, {0, 0, 3}, South},
                       Case{South, {0, 0, -3}, North}}) {
    SCOPED_TRACE("side " + std::to_string(c.side));
    engine.NewScene();
    Load();
    Part(0, c.side).OnMouseClick();
    ASSERT_EQ(Count(), 2u);
    EXPECT_EQ(Tile(1).RestPosition(), c.at);
    EXPECT_TRUE(Part(0, c.side).Busy());
    EXPECT_EQ(Part(0, c.side).Neighbor(), &Tile(1));
    EXPECT_FALSE(ButtonShown(Part(0, c.side)));
    // The new tile is still two units down, yet its facing side already finds the first.
    EXPECT_LT(Tile(1).transform().position().y, -1);
    EXPECT_TRUE(Part(1, c.facing).Busy());
    EXPECT_EQ(Part(1, c.facing).Neighbor(), &Tile(0));
    EXPECT_FALSE(ButtonShown(Part(1, c.facing)));
    int free = 0;
    for (Side s : {East, West, North, South}) free += Part(1, s).Busy() ? 0 : 1;
    EXPECT_EQ(free, 3);
    Run(0.5f);
    EXPECT_EQ(Tile(1).transform().position(), c.at) << "risen into place";
  }
}

TEST_F(LandGrid, NoTwoTilesEverShareAPlaceHoweverTheSidesAreTapped) {
  struct Tap {
    size_t tile;
    Side side;
  };
  struct Case {
    const char* what;
    std::vector<std::vector<Tap>> frames;  // the taps of each frame
    size_t tiles;
  };
  const Case cases[] = {
      {"the same side twice in one frame", {{{0, East}, {0, East}}}, 2},
      {"a side and then the side facing back", {{{0, East}}, {{1, West}}}, 2},
      // An L of three tiles; the corner is reached from two sides in one frame.
      {"two sides onto one spot in one frame", {{{0, East}}, {{1, North}}, {{0, North}, {2, West}}}, 4},
      {"round a square and back", {{{0, East}}, {{1, North}}, {{2, West}}, {{3, South}}, {{3, East}}}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.NewScene();
    Load();
    for (const auto& frame : c.frames) {
      for (const Tap& t : frame) Part(t.tile, t.side).OnMouseClick();
      Frame();
    }
    EXPECT_EQ(Count(), c.tiles);
    ExpectNoTwoInOnePlace();
    // Every side resting on a tile knows it and shows no button.
    for (size_t i = 0; i < Count(); ++i)
      for (auto& part : Tile(i).AllParts())
        for (size_t j = 0; j < Count(); ++j)
          if (j != i && eng::Distance(part->RestPosition(), Tile(j).RestPosition()) < 0.5f) {
            EXPECT_TRUE(part->Busy()) << part->name() << " of tile " << i;
            EXPECT_FALSE(ButtonShown(*part));
          }
  }
  // The creator asked directly for an occupied place lays nothing either.
  creator->OnClick(&Part(0, East));
  EXPECT_EQ(Count(), 4u);
}

TEST_F(LandGrid, TappingABusySideOnlyHidesItsButtonAndASideWithoutATileSaysSo) {
  Load();
  Part(0, East).OnMouseClick();
  LandParts& busy = Part(1, West);
  busy.button->SetActive(true);
  busy.OnMouseClick();
  EXPECT_EQ(Count(), 2u);
  EXPECT_FALSE(ButtonShown(busy));

  eng::LoadSceneText(engine.activeScene(), R"({"objects": [{"name": "Loose", "components": [{"type": "LandParts",
      "button": {"ref": "Loose/Button"}}], "children": [{"name": "Button"}]}]})",
                     "loose part", *assets);
  auto* loose = engine.activeScene().Find("Loose")->GetComponent<LandParts>();
  loose->OnMouseClick();
  EXPECT_EQ(Count(), 2u);
  EXPECT_FALSE(loose->button->activeSelf());
  EXPECT_NE(engine.log().Lines().back().text.find("object \"Loose\": belongs to no Land"), std::string::npos);
}

TEST_F(LandGrid, APointerTapOnAButtonLaysATileAndADragOffItDoesNot) {
  Load();
  Run(0.5f);
  LandParts& east = Part(0, East);
  auto& click = *east.button->GetComponent<LandSystem::MouseClick>();
  auto& surface = *east.button->GetComponent<eng::MeshRenderer>();
  const eng::Color normal = click.mat[0].color, over = click.mat[1].color;
  EXPECT_EQ(surface.material().color, normal);

  // Down on the button, up beside it: no tap; the look follows the pointer.
  Press(OnScreen(east), true, false);
  EXPECT_TRUE(click.Over());
  EXPECT_EQ(surface.material().color, over);
  Press(OnScreen(east) + eng::Vec2(300, 0), false, true);
  EXPECT_FALSE(click.Over());
  EXPECT_EQ(surface.material().color, normal);
  EXPECT_EQ(Count(), 1u);

  // Down beside it, up on it: no tap either.
  Press(OnScreen(east) + eng::Vec2(0, 300), true, false);
  Press(OnScreen(east), false, true);
  EXPECT_EQ(Count(), 1u);

  // A tap, down and up in one frame, and a press held over a few frames.
  Tap(OnScreen(east));
  ASSERT_EQ(Count(), 2u);
  EXPECT_EQ(Tile(1).RestPosition(), Vec3(3, 0, 0));
  Run(0.5f);
  LandParts& north = Part(1, North);
  Press(OnScreen(north), true, false);
  Press(OnScreen(north), false, false);
  Press(OnScreen(north), false, true);
  ASSERT_EQ(Count(), 3u);
  EXPECT_EQ(Tile(2).RestPosition(), Vec3(3, 0, 3));
}

TEST_F(LandGrid, BadTileDataIsReportedAndNeverCrashes) {
  struct Case {
    const char* what;
    const char* tile;
    const char* message;
    size_t tiles;
  };
  // The tile to copy is a stand-by object of the level, with the fault written over it.
  const std::string tile =
      R"({"prefab": "prefabs/land/LandTile.json", "name": "Spare", "active": false, "overrides": )";
  const Case cases[] = {
      {"no look variants", R"({".": {"Land": {"games": []}}})",
       "object \"Spare\", field \"Land.games\": has no look variants", 1},
      {"a side without a button", R"({"Parts/East": {"LandParts": {"button": null}}})",
       "field \"LandParts.button\": is not set", 1},
      {"no tile to copy", nullptr, "object \"Creator\", field \"LandCreator.landSample\": is not set", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.NewScene();
    engine.log().Clear();
    if (c.tile)
      Load(R"({"ref": "Spare"})", tile + c.tile + "},");
    else
      Load("null");
    Run(0.5f);
    EXPECT_EQ(Count(), c.tiles);
    bool reported = false;
    for (const auto& line : engine.log().Lines()) reported = reported || line.text.find(c.message) != std::string::npos;
    std::string lines;
    for (const auto& line : engine.log().Lines()) lines += line.text + "\n";
    EXPECT_TRUE(reported) << c.message << "\n" << lines;
    if (c.tiles == 0) continue;
    // The tile still works: its other sides lay tiles.
    Part(0, North).OnMouseClick();
    EXPECT_EQ(Count(), 2u);
    Part(0, East).OnMouseClick();
  }
}

// Growing the land is a choice: each tile after the first costs the settings' price,
// shown on every free side; a side the gold can't pay for stays and says what is missing.
TEST_F(LandGrid, EachTileCostsItsPriceShownOnTheFreeSidesAndAShortTapIsRefused) {
  engine.Provide<eng::Prefs>(std::make_shared<eng::MemoryPrefs>());
  Load(R"({"prefab": "prefabs/land/LandTile.json"})", R"(
      {"name": "GameManager", "components": [{"type": "GameManager", "gameSettings": "settings/GameSettings.json",
                                              "currencyManager": {"ref": "Currency"}}]},
      {"name": "Currency", "components": [{"type": "CurrencyManager"}]},)");
  auto* currency = engine.activeScene().FindObjectOfType<game::CurrencyManager>();
  const auto* settings = Quillfern::Managers::GameManager::instance->GameSettings();
  const int first = settings->LandPrice(1), second = settings->LandPrice(2);
  ASSERT_GT(first, 0);
  for (int i = 0; i < first + second - 1; ++i) currency->AddGold();  // one short of the second tile
  Run(0.1f);
  for (Side side : {East, West, North, South})
    EXPECT_EQ(Part(0, side).priceText->text, std::to_string(first) + " gold") << "on every free side";

  Part(0, East).OnMouseClick();
  EXPECT_EQ(Count(), 2u);
  EXPECT_EQ(currency->Golds(), second - 1);
  EXPECT_EQ(Part(1, North).priceText->text, std::to_string(second) + " gold") << "the next tile's price";

  LandParts& west = Part(0, West);
  west.OnMouseClick();
  EXPECT_EQ(Count(), 2u) << "no tile on credit";
  EXPECT_EQ(currency->Golds(), second - 1);
  EXPECT_TRUE(ButtonShown(west)) << "the side stays to be tapped again";
  EXPECT_EQ(west.priceText->text, "1 more");
  Run(1.5f);
  EXPECT_EQ(west.priceText->text, std::to_string(second) + " gold");
}
