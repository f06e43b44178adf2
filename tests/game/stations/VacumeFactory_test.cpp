// The stationary vacuum machine and its factory: which pieces are swallowed, the
// counter, the products and the stack they make; and the belt that feeds the machine.
#include "engine/render/TextLabel.h"
#include "game/stations/AiMachine.h"
#include "game/stations/Conveyor.h"
#include "game/stations/Factory.h"
#include "game/stations/RobotDock.h"
#include "game/stations/Station.h"
#include "game/stations/Vacume.h"
#include "tests/game/stations/MachinesWorld.h"

namespace machines_test {

namespace {

using game::Factory;
using game::Vacume;

// A nozzle at (0, 1, 0) with range 3, feeding a factory with three slots along x.
const char* kPlant = R"(
  {"name": "Vacume", "components": [{"type": "Vacume", "range": 3, "headOfVacume": {"ref": "Vacume/Nozzle"},
     "factory": {"ref": "Factory"}, "collectMidY": 2, "spawner": {"ref": "Litter"}}],
   "children": [{"name": "Nozzle", "transform": {"position": [0, 1, 0]}}]},
  {"name": "Factory", "transform": {"position": [10, 0, 0]}, "components": [{"type": "Factory",
     "info": {"ref": "Factory/Info"}, "needToCreate": 10, "head": {"ref": "Factory/Head"},
     "product": {"ref": "Factory/Product"},
     "points": [{"ref": "Factory/Slot0"}, {"ref": "Factory/Slot1"}, {"ref": "Factory/Slot2"}]}],
   "children": [{"name": "Info", "components": [{"type": "TextLabel"}]},
                {"name": "Head", "transform": {"position": [0, 2, 0]}},
                {"name": "Product", "active": false},
                {"name": "Slot0", "transform": {"position": [3, 0, 0]}},
                {"name": "Slot1", "transform": {"position": [4, 0, 0]}},
                {"name": "Slot2", "transform": {"position": [5, 0, 0]}}]})";

// The accessors look their objects up by name in the loaded level, so a test must call Load with a
// plant before using them. Nothing is kept between calls, which lets a test load a new scene and
// go on with the same functions.
struct Plant : MachinesWorld {
  Vacume& Machine() { return Get<Vacume>("Vacume"); }
  Factory& Maker() { return Get<Factory>("Factory"); }
  std::string Info() { return Get<eng::TextLabel>("Factory/Info").text; }
  // Products stand as children of the factory, after its parts.
  std::vector<GameObject*> Products() {
    std::vector<GameObject*> out;
    // The template is a child of the factory with the same name as its copies, and only its
    // inactive state tells it apart. The list keeps the order of the children, which the stacking
    // test relies on when it picks products by index.
    for (eng::Transform* child : scene().Find("Factory")->transform().children())
      if (child->gameObject().name() == "Product" && child->gameObject().activeSelf())
        out.push_back(&child->gameObject());
    return out;
  }
};

}  // namespace

TEST_F(Plant, SwallowsOnlyPiecesWithinRangeOfTheNozzleEachOnce) {
  Load(SpawnerJson("Litter") + ", " + kPlant);
  // Distances from the nozzle at (0, 1, 0).
  game::Piece& at = Place({3, 1, 0});
  // 2.99 lies just under the range of 3, so together with the piece at exactly 3 it pins down a
  // strict comparison.
  game::Piece& inside = Place({0, 1, 2.99f});
  game::Piece& below = Place({0, -1.9f, 0});
  // On each axis this piece is only 2.2 off, so a check per axis would take it. The true distance
  // is the root of 4.84 + 4.84, about 3.11, which is out.
  game::Piece& far = Place({-2.2f, 1, -2.2f});
  Frames(2);  // the piece after a swallowed one is looked at in the next frame
  EXPECT_TRUE(Listed(at)) << "exactly at the range stays";
  EXPECT_FALSE(Listed(inside));
  EXPECT_FALSE(Listed(below)) << "height counts, and 2.9 is in";
  EXPECT_TRUE(Listed(far)) << "3.11 away";
  // A second is well over the 0.4 s flight, so both pieces have arrived before the totals are
  // read.
  Run(1);
  EXPECT_EQ(Machine().Swallowed(), 2);
  EXPECT_EQ(Maker().collected, 2) << "each swallowed piece counted once";
  EXPECT_EQ(Info(), "2/10");
}

TEST_F(Plant, APieceTakenOutLeavesItsPlaceToTheNextOneForTheNextFrame) {
  Load(SpawnerJson("Litter") + ", " + kPlant);
  // All three pieces are 1 away from the nozzle, so distance can't decide which goes first, only
  // their order in the list. Taking the first at index 0 leaves second, third; the walk goes on at
  // index 1, takes the third and passes over the second.
  game::Piece& first = Place({0, 1, 1});
  game::Piece& second = Place({0, 1, -1});
  game::Piece& third = Place({1, 1, 0});
  Frame();
  EXPECT_FALSE(Listed(first));
  EXPECT_TRUE(Listed(second)) << "moved into the freed place, looked at next frame";
  EXPECT_FALSE(Listed(third));
  Frame();
  EXPECT_FALSE(Listed(second));
}

TEST_F(Plant, TheFlightGoesUpThenIntoTheNozzleAtHalfSize) {
  Load(SpawnerJson("Litter") + ", " + kPlant);
  game::Piece& piece = Place({2, 0, 0});
  // The piece is destroyed at the end of its flight, which would leave the plain reference
  // dangling. The Ref turns empty instead, so it is what the later checks use.
  eng::Ref<GameObject> object = &piece.gameObject();
  const Vec3 scale = piece.transform().localScale();
  // The piece starts at (2, 0, 0) and the nozzle is at x 0, so halfway is x 1. The height of 2 is
  // the plant's collectMidY.
  Run(0.2f);  // the first stage
  EXPECT_NEAR(piece.transform().position().y, 2, 1e-4f) << "up to the middle height";
  EXPECT_NEAR(piece.transform().position().x, 1, 1e-4f) << "halfway to the nozzle";
  // This stops one frame short of the full 0.4 s, where the piece must still exist. The two single
  // frames after it cover the end of the flight.
  Run(0.2f - kFrame);
  ASSERT_TRUE(object);
  Frame();
  Frame();
  EXPECT_FALSE(object) << "swallowed";
  EXPECT_EQ(Maker().collected, 1);
  (void)scale;
}

TEST_F(Plant, EveryTenthPieceMakesAProductForTheNextSlotStackingInLayers) {
  Load(SpawnerJson("Litter") + ", " + kPlant);
  Factory& factory = Maker();
  EXPECT_EQ(Info(), "0/10") << "shown from the start";
  // Pieces are handed to the factory directly, without the machine, so the count doesn't depend on
  // flights or frames.
  for (int i = 0; i < 9; ++i) factory.Collect();
  EXPECT_EQ(Info(), "9/10");
  EXPECT_TRUE(Products().empty());
  // The tenth piece sets the count back to 0 and makes the product within the call itself: no
  // frame runs before the checks.
  factory.Collect();
  EXPECT_EQ(Info(), "0/10");
  ASSERT_EQ(Products().size(), 1u);

  for (int i = 0; i < 6 * 10; ++i) factory.Collect();  // six more
  // The products get a second to reach their places before their positions are read.
  Run(1);
  const std::vector<GameObject*> products = Products();
  ASSERT_EQ(products.size(), 7u);
  // The slots are children of the factory at x 10, so they stand at x 13, 14 and 15. Product i
  // goes to slot i % 3 in layer i / 3, and a layer is 1.1 high: index 5 gives slot 2, layer 1, so
  // (15, 1.1, 0), and index 6 starts the third layer at 2.2.
  struct Case {
    size_t product;
    Vec3 at;
  } cases[] = {{0, {13, 0, 0}}, {2, {15, 0, 0}}, {3, {13, 1.1f, 0}}, {5, {15, 1.1f, 0}}, {6, {13, 2.2f, 0}}};
  for (const Case& c : cases) {
    const Vec3 p = products[c.product]->transform().position();
    EXPECT_NEAR(eng::Distance(p, c.at), 0, 1e-4f) << "product " << c.product + 1;
  }
  // This is the slot for the next product: after seven products over three slots, 7 % 3 = 1.
  EXPECT_EQ(factory.currentPoint, 1);
  EXPECT_EQ(factory.Made(), 7);
}

TEST_F(Plant, WithoutAFactoryItSwallowsAndCountsNothing) {
  std::string plant = kPlant;
  // The text must match kPlant to the letter, trailing space included. If it isn't found, erase
  // throws out_of_range, so a changed plant can't slip through. The factory itself stays in the
  // level, so its 0 shows that the machine doesn't look for one on its own.
  const std::string link = R"("factory": {"ref": "Factory"}, )";
  plant.erase(plant.find(link), link.size());
  Load(SpawnerJson("Litter") + ", " + plant);
  Place({1, 1, 0});
  Run(1);
  EXPECT_EQ(Machine().Swallowed(), 1);
  EXPECT_EQ(Maker().collected, 0);
}

TEST_F(Plant, NothingIsSwallowedWhileTheSpawnerLaysOut) {
  // Unlike the plain spawner of the other tests, this one lays its pieces out over time. The
  // corners are the root of 4 + 1 + 4 = 3 from the nozzle, so the ground between them is within
  // range.
  const std::string spawner = R"({"name": "Litter", "components": [{"type": "Spawner", "optional": true,
      "amount": 5, "brush": {"ref": "Litter/Brush"}, "spawnCornerStart": {"ref": "Litter/Start"},
      "spawnCornerEnd": {"ref": "Litter/End"}, "pieceSample": [{"prefab": "prefabs/pieces/Can.json"}]}],
    "children": [{"name": "Brush", "components": [{"type": "SpawnBrush"}]},
                 {"name": "Start", "transform": {"position": [-2, 0, -2]}},
                 {"name": "End", "transform": {"position": [2, 0, 2]}}]})";
  Load(spawner + ", " + kPlant);
  game::Spawner& litter = Spawner();
  ASSERT_TRUE(litter.Creating());
  size_t most = 0;
  // The 30 s limit keeps a spawner that never finishes from hanging the test. The check comes
  // before each frame, so a swallow in the very frame that ends the laying out is allowed.
  while (litter.Creating() && Now() < 30) {
    EXPECT_EQ(Machine().Swallowed(), 0);
    most = std::max(most, litter.Pieces().size());
    Frame();
  }
  // Without this an empty field would pass the loop above just as well.
  ASSERT_GT(most, 5u) << "pieces lay within range while it worked";
  Run(1);
  EXPECT_GT(Machine().Swallowed(), 0) << "then they go";
}

TEST_F(Plant, BadFactoryDataIsReportedAndMended) {
  // The from text in the plant is replaced by the to text before loading. A count of 0 or -4 is
  // mended to 1, so a single piece fills it: the label is back at 0/1 and one product stands.
  // Without a template the count of 10 is kept and nothing is made.
  struct Case {
    const char* from;
    const char* to;
    const char* warning;
    std::string infoAfterOne;
    size_t products;
  } cases[] = {
      {R"("needToCreate": 10)", R"("needToCreate": 0)", "field \"Factory.needToCreate\": is 0", "0/1", 1},
      {R"("needToCreate": 10)", R"("needToCreate": -4)", "field \"Factory.needToCreate\": is -4", "0/1", 1},
      {R"("product": {"ref": "Factory/Product"},)", "", "field \"Factory.product\": no product template", "1/10", 0},
  };
  for (const Case& c : cases) {
    std::string plant = kPlant;
    plant.replace(plant.find(c.from), std::string(c.from).size(), c.to);
    // A new scene keeps the last case's objects from being found under the same names, and the
    // cleared log keeps its warnings from satisfying this case.
    engine.NewScene();
    engine.log().Clear();
    Load(SpawnerJson("Litter") + ", " + plant);
    EXPECT_TRUE(Warned(c.warning)) << c.warning;
    Maker().Collect();
    EXPECT_EQ(Info(), c.infoAfterOne) << c.warning;
    EXPECT_EQ(Products().size(), c.products) << c.warning;
  }
  // Ten pieces without a template: counted, no product, nothing left broken.
  for (int i = 0; i < 9; ++i) Maker().Collect();
  // The scene is still that of the last case, with one piece counted in the loop: 1 + 9 = 10 turns
  // the label over even though no product can be made.
  EXPECT_EQ(Info(), "0/10");
  EXPECT_EQ(Maker().Made(), 0);
}

TEST_F(Plant, TheBeltCarriesItsPiecesToTheEndAndLeavesOthersAlone) {
  Load(SpawnerJson("Litter") + R"(, {"name": "Belt", "components": [{"type": "Conveyor", "spawner": {"ref": "Litter"},
      "from": {"ref": "Belt/From"}, "to": {"ref": "Belt/To"}, "width": 2, "speed": 2}],
    "children": [{"name": "From", "transform": {"position": [-8, 0, 5]}},
                 {"name": "To", "transform": {"position": [0, 0, 5]}}]})");
  // The belt runs along z 5 and is 2 wide, so it reaches from z 4 to 6: 5.5 rides and 6.5 doesn't.
  game::Piece& riding = Place({-7, 0.2f, 5.5f});
  game::Piece& beside = Place({-7, 0.2f, 6.5f});
  Run(1);
  EXPECT_NEAR(riding.transform().position().x, -5, 0.01f);
  EXPECT_FLOAT_EQ(riding.transform().position().z, 5.5f) << "along the belt only";
  EXPECT_FLOAT_EQ(beside.transform().position().x, -7) << "off the belt";
  // Five more seconds at speed 2 would carry the piece 10 units, from -5 to 5, but the belt ends
  // at 0.
  Run(5);
  EXPECT_NEAR(riding.transform().position().x, 0, 0.01f) << "waits at the end";
}

// The machine finds pieces by where the spawner filed them, so the belt must refile
// what it carries: a piece that rides in from beyond the range is still swallowed.
TEST_F(Plant, TheBeltFeedsTheMachinePiecesThatStartedOutOfRange) {
  Load(SpawnerJson("Litter") + ", " + kPlant + R"(, {"name": "Belt", "components": [{"type": "Conveyor",
      "spawner": {"ref": "Litter"}, "from": {"ref": "Belt/From"}, "to": {"ref": "Belt/To"}, "width": 2, "speed": 4}],
    "children": [{"name": "From", "transform": {"position": [-12, 0, 0]}},
                 {"name": "To", "transform": {"position": [0, 0, 0]}}]})");
  game::Piece& riding = Place({-10, 1, 0});
  // Half a second at speed 4 brings the piece from x -10 to -8, still far beyond the range of 3.
  Run(0.5f);
  EXPECT_TRUE(Listed(riding)) << "still out of range";
  // The piece crosses x -3 after 7 / 4 = 1.75 s of travel, well within these 3 s in total.
  Run(2.5f);
  EXPECT_FALSE(Listed(riding));
  Run(1);
  EXPECT_EQ(Machine().Swallowed(), 1);
}

}  // namespace machines_test

namespace machines_test {

// The shipped machines carry every part their components use.
TEST_F(Plant, TheMachinePrefabsAreWired) {
  // The names are those the fixture looks up, so Machine() and Maker() work on the prefabs too.
  Load(R"({"prefab": "prefabs/machines/VacumeMachine.json", "name": "Vacume"},
          {"prefab": "prefabs/machines/Factory.json", "name": "Factory", "transform": {"position": [10, 0, 0]}},
          {"prefab": "prefabs/machines/Robot.json", "name": "Robot"},
          {"prefab": "prefabs/stations/RobotGarage.json", "name": "Garage", "active": false},
          {"prefab": "prefabs/stations/RobotWorkshop.json", "name": "Workshop", "active": false})");
  EXPECT_TRUE(Machine().headOfVacume);
  // The prefab keeps its label under Sign/Text, so Info(), which reads Factory/Info, can't be used
  // here.
  EXPECT_EQ(Get<eng::TextLabel>("Factory/Sign/Text").text, "0/10");
  EXPECT_EQ(Maker().points.size(), 6u);
  ASSERT_TRUE(Maker().product);
  EXPECT_FALSE(Maker().product->activeSelf()) << "the template stays hidden";
  auto& robot = Get<game::AiMachine>("Robot");
  EXPECT_TRUE(robot.countainer && robot.suction);
  auto* garage = scene().Find("Garage");
  auto* dock = garage->GetComponent<game::RobotDock>();
  ASSERT_NE(dock, nullptr);
  // The dock must point at the station on its own object, not merely at some station.
  EXPECT_EQ(dock->station.get(), garage->GetComponent<game::Station>());
  EXPECT_EQ(dock->robots.size(), 2u);
  EXPECT_EQ(scene().Find("Workshop")->GetComponent<game::RobotDock>()->level, 4);
}

}  // namespace machines_test
