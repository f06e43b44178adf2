// Upgrade buttons: affordability and its colours, the texts per parameter, purchases
// through the HUD, and the capacity count-up of the companion display.
#include "game/ui/BuyButton.h"

#include "game/stations/IdleMachine.h"
#include "game/stations/Station.h"
#include "game/ui/PlayerUpgradeUi.h"
#include "tests/game/ui/HudRig.h"

using namespace hud_test;

namespace {

// A test calls Open, or Begin when it needs another panel, before it touches a button. Changes to
// settings or saved levels that the first refresh should show go before that call.
struct Buy : Hud {
  GameObject* panel = nullptr;
  // The level with the upgrade panel open and its buttons refreshed.
  void Open(int savedGold, std::initializer_list<ParameterMode> modes = {ParameterMode::Capacity}) {
    Begin(savedGold);
    panel = scene().Find("HUD/Upgrade");
    for (ParameterMode m : modes) Button(m, panel);
    // The buttons have to exist before the panel is shown, because showing it is what makes them
    // read their level and price.
    hud->ShowUpgradePanel(true);
    Frames(2);
  }
  BuyButton* Of(ParameterMode m) {
    // A button's object is named after its mode, and only the modes passed to Open have one here.
    return scene().Find("HUD/Upgrade/" + std::string(EnumName(m)))->GetComponent<BuyButton>();
  }
  // Adds gold in tenths, the way sold seeds do.
  void Sell(int units) { EventManager::OnUnload(game::GameplayMode::Vacume, -units); }
};

}  // namespace

TEST_F(Buy, TheWholeGoldMustCoverThePrice) {
  Open(49);
  Sell(9);  // 49.9 gold
  BuyButton* b = Of(ParameterMode::Capacity);
  ASSERT_EQ(b->price, 50);
  EXPECT_FALSE(b->CanBuy());
  EXPECT_EQ(b->priceText->color, b->disableColor);
  EXPECT_EQ(b->priceText->fontStyle, FontStyle::Strikethrough);
  b->OnClick();
  EXPECT_EQ(prefs.GetInt("CapacityLevel"), 0) << "short: the press does nothing";

  // One more tenth completes the 50th gold. No frame runs before the checks below, so the colour
  // and style must already be right by then.
  Sell(1);  // 50 gold
  EXPECT_TRUE(b->CanBuy());
  EXPECT_EQ(b->priceText->color, UiManager::kBlack);
  EXPECT_EQ(b->priceText->fontStyle, FontStyle::Normal);
  b->OnClick();
  EXPECT_EQ(currency->Golds(), 0);
  EXPECT_EQ(prefs.GetInt("CapacityLevel"), 1);
  EXPECT_EQ(prefs.GetInt("HavetoUpgrade"), 1) << "the first-upgrade record";
}

// Gold can come and go while the panel stays open (seeds sold, a machine's stock, a gate
// paid): every shown price follows it within a frame, without a purchase to refresh it.
TEST_F(Buy, ShownPricesFollowTheGoldWhileThePanelIsOpen) {
  Open(40, {ParameterMode::Capacity, ParameterMode::ToolPower});
  for (ParameterMode m : {ParameterMode::Capacity, ParameterMode::ToolPower})
    ASSERT_EQ(Of(m)->priceText->fontStyle, FontStyle::Strikethrough) << EnumName(m);

  // 100 tenths are 10 gold, which lifts 40 to exactly the price of 50.
  Sell(100);  // 50 gold
  Frame();
  for (ParameterMode m : {ParameterMode::Capacity, ParameterMode::ToolPower}) {
    EXPECT_EQ(Of(m)->priceText->color, UiManager::kBlack) << EnumName(m);
    EXPECT_EQ(Of(m)->priceText->fontStyle, FontStyle::Normal) << EnumName(m);
  }

  // UseGolds counts whole gold, unlike Sell, so one is enough to put both buttons out of reach
  // again.
  currency->UseGolds(1);  // 49 gold
  Frame();
  for (ParameterMode m : {ParameterMode::Capacity, ParameterMode::ToolPower}) {
    EXPECT_EQ(Of(m)->priceText->color, Of(m)->disableColor) << EnumName(m);
    EXPECT_EQ(Of(m)->priceText->fontStyle, FontStyle::Strikethrough) << EnumName(m);
  }
}

TEST_F(Buy, TheTextsShowEachParameterInItsOwnUnits) {
  Open(0, {ParameterMode::Capacity, ParameterMode::ToolPower, ParameterMode::ToolRange, ParameterMode::MachineCapacity,
           ParameterMode::MachineSpeed});
  // The level text is the value the player has now, the amount is what the next level adds: a
  // capacity of 20 with +25 becomes 45, as the purchase test shows.
  struct Case {
    ParameterMode mode;
    const char* level;
    const char* amount;
  } cases[] = {{ParameterMode::Capacity, "20", "+25"},
               {ParameterMode::ToolPower, "1", "+1"},
               {ParameterMode::ToolRange, "125", "+25"},
               {ParameterMode::MachineCapacity, "10", "+10"},
               {ParameterMode::MachineSpeed, "800", "+50"}};
  for (const Case& c : cases) {
    BuyButton* b = Of(c.mode);
    EXPECT_EQ(b->levelText->text, c.level) << EnumName(c.mode);
    EXPECT_EQ(b->amountText->text, c.amount) << EnumName(c.mode);
    EXPECT_EQ(b->nameText->text, EnumName(c.mode));
    EXPECT_EQ(b->priceText->text, "50");
  }
}

TEST_F(Buy, APurchaseRaisesTheLevelAndRefreshesTheButton) {
  Open(200, {ParameterMode::Capacity, ParameterMode::ToolPower});
  BuyButton* capacity = Of(ParameterMode::Capacity);
  // The first level costs 50, which leaves 150 of the 200. The texts are read a frame later, when
  // the button has refreshed.
  capacity->OnClick();
  EXPECT_EQ(currency->Golds(), 150);
  Frame();
  EXPECT_EQ(capacity->priceText->text, "60") << "the next level's price";
  EXPECT_EQ(capacity->levelText->text, "45");

  // Each parameter climbs its own price ladder: this costs 50 again, not the 60 that capacity has
  // reached, so 100 is left.
  Of(ParameterMode::ToolPower)->OnClick();
  EXPECT_EQ(prefs.GetInt("ToolPower"), 1);
  EXPECT_EQ(currency->Golds(), 100);
  Frame();
  EXPECT_EQ(Of(ParameterMode::ToolPower)->levelText->text, "2");
}

TEST_F(Buy, PressesInOneFramePayEachLevelsOwnPrice) {
  Open(125);
  BuyButton* b = Of(ParameterMode::Capacity);
  // No frame runs between the presses, so the button has had no chance to refresh its shown price.
  // Two purchases at a stale 50 would leave 25; the 15 left below proves that the second one paid
  // 60.
  for (int i = 0; i < 5; ++i) b->OnClick();
  // 50 for level 1, 60 for level 2; 15 left is short of 70.
  EXPECT_EQ(prefs.GetInt("CapacityLevel"), 2);
  EXPECT_EQ(currency->Golds(), 15);
  EXPECT_EQ(prefs.GetInt("Gold"), 15);
  Frames(4);
  EXPECT_EQ(b->priceText->text, "70");
  EXPECT_EQ(b->priceText->fontStyle, FontStyle::Strikethrough);
}

TEST_F(Buy, TheHudRefusesAPurchaseTheGoldDoesNotCover) {
  Open(30);
  // This goes to the HUD directly, past the button's own check, so the HUD has to compare the
  // price with the gold itself.
  hud->OnBuy(50, Of(ParameterMode::Capacity), ParameterMode::Capacity);
  EXPECT_EQ(currency->Golds(), 30);
  EXPECT_EQ(prefs.GetInt("CapacityLevel"), 0);
}

// The curves end at the top level: a purchase there would take gold for nothing.
TEST_F(Buy, AtTheTopLevelTheCardShowsMaxAndAPressBuysNothing) {
  // The first entry is the capacity. Top and level are set before Open so that the card starts one
  // level short of its end.
  settings->parameters[0].maxLevel = 3;
  prefs.SetInt("CapacityLevel", 2);
  Open(500);
  BuyButton* b = Of(ParameterMode::Capacity);
  b->maxMark = Element("Max", &b->gameObject(), false);
  // The prices run 50, 60, 70, so the third level takes 500 down to 430.
  b->OnClick();  // the last level there is: 70 gold
  ASSERT_EQ(prefs.GetInt("CapacityLevel"), 3);
  ASSERT_EQ(currency->Golds(), 430);
  EXPECT_TRUE(b->maxMark->activeSelf()) << "shown at once by the purchase that reached the top";
  Frames(4);
  EXPECT_EQ(b->priceText->text, "Max");
  EXPECT_EQ(b->amountText->text, "");
  EXPECT_EQ(b->priceText->fontStyle, FontStyle::Normal) << "not too dear: finished";
  EXPECT_FALSE(b->CanBuy());

  for (int i = 0; i < 3; ++i) b->OnClick();
  // 80 would be the next price on the ladder and 430 gold covers it, so only the level can be the
  // reason for the refusal.
  hud->OnBuy(80, b, ParameterMode::Capacity);  // the HUD refuses too, whoever asks
  EXPECT_EQ(prefs.GetInt("CapacityLevel"), 3);
  EXPECT_EQ(currency->Golds(), 430);
  EXPECT_EQ(prefs.GetInt("Gold"), 430);
  Frames(4);
  EXPECT_EQ(b->priceText->text, "Max") << "a refused press leaves the max state";
  EXPECT_TRUE(b->maxMark->activeSelf());
}

// The machine counters follow the machine at hand: one at its top, the next not.
TEST_F(Buy, TheMaxStateGoesWhenTheCardsLevelIsBelowTheTopAgain) {
  // The fourth entry is the machine capacity. Its card belongs to the idle panel, which is why
  // Open, made for the upgrade panel, isn't used.
  settings->parameters[3].maxLevel = 2;
  prefs.SetInt("MachineCapacity", 2);
  Begin(500);
  GameObject* idle = scene().Find("HUD/Idle");
  BuyButton* b = Button(ParameterMode::MachineCapacity, idle);
  b->maxMark = Element("Max", &b->gameObject(), false);
  hud->ShowIdlePanel(true);
  Frames(2);
  ASSERT_EQ(b->priceText->text, "Max");
  ASSERT_TRUE(b->maxMark->activeSelf());
  prefs.SetInt("MachineCapacity", 1);  // another machine's station entered
  // Changing the saved level alone doesn't tell the card anything; closing and reopening the panel
  // makes it read the level again. At level 1 the next one costs 60, which 500 gold covers.
  hud->ShowIdlePanel(false);
  hud->ShowIdlePanel(true);
  Frames(2);
  EXPECT_EQ(b->priceText->text, "60");
  EXPECT_EQ(b->amountText->text.substr(0, 1), "+") << "the gain is offered again";
  EXPECT_FALSE(b->maxMark->activeSelf());
  EXPECT_TRUE(b->CanBuy());
}

TEST_F(Buy, MachineUpgradesGoToTheCurrentStationsMachine) {
  Begin(120);
  GameObject* o = scene().CreateObject("IdleStation");
  auto* station = o->AddComponent<game::Station>();
  station->mode = game::StationMode::Idle;
  station->idleMachine = o->AddComponent<game::IdleMachine>();
  GameObject* idle = scene().Find("HUD/Idle");
  BuyButton* speed = Button(ParameterMode::MachineSpeed, idle);
  // Entering the station makes it the current one and opens the idle panel. The machine has to be
  // set before the purchase, since the HUD sells machine upgrades only where there is one.
  EventManager::OnStationPosition({0, 0, 0}, true, station);
  ASSERT_TRUE(idle->activeSelf());
  Frames(2);
  speed->OnClick();
  EXPECT_EQ(currency->Golds(), 70);
  EXPECT_EQ(prefs.GetInt("HavetoUpgrade"), 0) << "machine upgrades are not the first-upgrade record";
  // The player's own levels must stay untouched by a machine purchase.
  for (const char* key : {"CapacityLevel", "ToolPower", "ToolRange"}) EXPECT_EQ(prefs.GetInt(key), 0) << key;
}

TEST_F(Buy, APressTellsTheJoystickToStandAsideUntilReleased) {
  Open(0);
  EXPECT_FALSE(hud->OverUi());
  // The three flags are pressed in this frame, released in this frame, and held. The frames below
  // go through press, hold and release in that order.
  engine.Frame(kFrame, InputFrame{{true, false, true, {10, 10}}, {}});
  // The button is told of the press directly. There is no gold at all, so a press that can't buy
  // anything keeps the joystick aside just the same.
  Of(ParameterMode::Capacity)->OnOver();
  EXPECT_TRUE(hud->OverUi());
  engine.Frame(kFrame, InputFrame{{false, false, true, {10, 10}}, {}});
  EXPECT_TRUE(hud->OverUi());
  engine.Frame(kFrame, InputFrame{{false, true, false, {10, 10}}, {}});
  EXPECT_FALSE(hud->OverUi());
}

TEST(BuyButtonConvert, TruncatesTowardZero) {
  // 125.6 is cut to 125, not rounded to 126. Below zero the cut goes the other way: -51.9 becomes
  // -51, where rounding down would give -52.
  EXPECT_EQ(BuyButton::Convert(1.256f, 100), 125);
  EXPECT_EQ(BuyButton::Convert(-0.05f, 1000), -50);
  EXPECT_EQ(BuyButton::Convert(-0.0519f, 1000), -51);
}

TEST_F(Hud, CapacityCountsUpInTensThenOnes) {
  Begin();
  auto* display = canvas->AddComponent<game::PlayerUpgradeUi>();
  display->capacityText = Label("Capacity");
  display->capacityText->text = "20";
  Frame();
  ASSERT_EQ(display->CapacityLerper(), 20);
  prefs.SetInt("CapacityLevel", 1);  // capacity 45
  display->Show();
  std::vector<std::string> steps;
  std::vector<float> scales;
  // The limit of 64 frames ends the loop if the count never arrives. The scale is sampled before
  // every frame, so that the short shrink and growth of a step are caught, while the text is
  // recorded only when it changes.
  for (int i = 0; i < 64 && display->CapacityLerper() < 45; ++i) {
    const std::string before = display->capacityText->text;
    scales.push_back(display->capacityText->transform().localScale().x);
    Frame();
    if (display->capacityText->text != before) steps.push_back(display->capacityText->text);
  }
  // From 20 to 45 there are 25 to go: two tens lead to 40, a third would overshoot, so the last
  // five go one by one.
  EXPECT_EQ(steps, (std::vector<std::string>{"30", "40", "41", "42", "43", "44", "45"}));
  EXPECT_NE(std::find(scales.begin(), scales.end(), 0.75f), scales.end()) << "each step shrinks";
  EXPECT_NE(std::find(scales.begin(), scales.end(), 1.2f), scales.end()) << "and grows";
  // Ten frames after the last step the text must have settled at its normal size.
  Frames(10);
  EXPECT_FLOAT_EQ(display->capacityText->transform().localScale().x, 1);
}
