// The HUD prefab in a small level, driven through the headless platform's loop with an
// input script of button presses by name, as the runner's --input file gives them:
// rapid repeated presses of buy, pay and unlock buttons spend exactly once per
// purchase, at the purchase's own price, and no resource goes below 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/AnimModule.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Haptics.h"
#include "engine/core/PlatformInfo.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/headless/HeadlessLoop.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiSystem.h"
#include "game/Game.h"
#include "game/core/EventManager.h"
#include "game/core/GameSettings.h"
#include "game/core/Vibration.h"
#include "game/core/VibrationManager.h"
#include "game/feedback/PoolTweens.h"
#include "game/feedback/Refusal.h"
#include "game/frame/CurrencyManager.h"
#include "game/frame/GameManager.h"
#include "game/progression/GateSystem.h"
#include "game/stations/IdleMachine.h"
#include "game/stations/Station.h"
#include "game/ui/BuyButton.h"
#include "game/ui/UiManager.h"
#include "tests/game/ui/HudLevel.h"

namespace {

using Quillfern::Managers::EventManager;

// Loads the HUD prefab into a small level, plays scripted presses and touches through the headless
// loop, then compares balances, saved values and panels. A test calls Load first, which stores the
// gold, builds the scene and fills hud and currency; both are null until then. Station and gate
// events bring up the panel under test, and Run plays a script for a number of frames. GoogleTest
// builds a fresh fixture for each test, so no purchase or saved level carries over to the next
// one.
struct HudLevel : ::testing::Test {
  eng::Engine engine;
  eng::Prefs& prefs = engine.Provide<eng::Prefs>(std::make_shared<eng::MemoryPrefs>());
  std::unique_ptr<eng::AssetLibrary> assets;
  eng::HeadlessLoop loop;
  game::UiManager* hud = nullptr;
  game::CurrencyManager* currency = nullptr;

  void SetUp() override {
    hud_test::InstallGame(engine);
    assets = std::make_unique<eng::AssetLibrary>(engine, "assets");
  }
  // The gold is saved before the scene loads so that the currency manager starts from it: after
  // Load(199), Golds() is 199. The five frames at the end let the level's components start before
  // a test raises events.
  void Load(int savedGold) {
    prefs.SetInt("Gold", savedGold);
    eng::LoadSceneText(engine.activeScene(), hud_test::kHudLevel, "hud test level", *assets);
    hud = engine.activeScene().FindObjectOfType<game::UiManager>();
    currency = engine.activeScene().FindObjectOfType<game::CurrencyManager>();
    Run(5);
  }
  template <class T>
  T* Find(const char* name) {
    return engine.activeScene().Find(name)->GetComponent<T>();
  }
  // Runs `frames` frames with a script whose frame numbers count from the next frame;
  // without one, the last script plays on.
  void Run(int frames, const std::string& entries = "") {
    loop.frames = frames;
    if (entries.empty()) return loop.Run(engine);
    std::string script = "[";
    const int64_t base = engine.time().frameCount;
    size_t at = 0;
    // Entries are written as {"frame": +N, ...}: shift them onto the engine's count.
    std::string text = entries;
    // Each pass rewrites one entry. The new text has no plus sign, so the search, resumed at the
    // same place, moves on to the next entry. With frameCount at 5, an entry for +2 becomes frame
    // 7.
    while ((at = text.find("\"frame\": +", at)) != std::string::npos) {
      // Ten is the length of the searched text, from the opening quote to the plus sign. At least
      // one digit has to follow, or stoll throws.
      const size_t digits = at + 10;
      const size_t end = text.find_first_not_of("0123456789", digits);
      const int64_t n = std::stoll(text.substr(digits, end - digits));
      text.replace(at, end - at, "\"frame\": " + std::to_string(base + n));
    }
    script += text + "]";
    loop.input = eng::InputPlayer(eng::InputScript::Parse(script, "presses.json", loop.frameTime));
    loop.frames = frames;
    loop.Run(engine);
  }
  // Builds count entries for one and the same frame, separated by commas but without the outer
  // brackets. Callers can therefore join several results with a comma, and Run adds the brackets.
  static std::string Presses(const std::string& button, int frame, int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
      out += (out.empty() ? "" : ", ") + std::string("{\"frame\": +") + std::to_string(frame) + ", \"press\": \"" +
             button + "\"}";
    return out;
  }
};

}  // namespace

TEST_F(HudLevel, RapidBuyPressesPayEachLevelOnceAtItsOwnPrice) {
  Load(200);
  EventManager::OnStationPosition({0, 0, 0}, true, Find<game::Station>("UpgradeStation"));
  Run(2);
  ASSERT_TRUE(engine.activeScene().Find("Hud/Safe/Dock/Upgrade")->activeInHierarchy());

  // What the gold buys, level by level, at the settings' prices.
  const auto* capacity =
      Quillfern::Managers::GameManager::instance->GameSettings()->Parameter(game::ParameterMode::Capacity);
  // Works out the expected result by a dry run over the settings. Each round stores a level,
  // because Price reads it from the prefs, then pays; the loop stops at the first price above the
  // gold left. That leaves the number of purchases in levels and the remainder in gold.
  int gold = 200, levels = 0;
  for (;; ++levels) {
    prefs.SetInt("CapacityLevel", levels);
    const int price = capacity->Price(Quillfern::Utilities::SaveSystem(&prefs));
    if (gold < price) break;
    gold -= price;
  }
  // The dry run left its last level in the prefs; the presses have to start from level 0.
  prefs.SetInt("CapacityLevel", 0);
  ASSERT_GE(levels, 2) << "the test needs at least two purchases";

  // Eight presses in one frame, then one a frame while the refreshes are pending.
  Run(12, Presses("Capacity", 1, 8) + ", " + Presses("Capacity", 2, 1) + ", " + Presses("Capacity", 3, 1));
  // Ten presses are sent in all, so this holds while 200 gold buys at most ten levels. The presses
  // beyond that must change neither the level nor the gold.
  EXPECT_EQ(prefs.GetInt("CapacityLevel"), levels);
  EXPECT_EQ(currency->Golds(), gold);
  EXPECT_EQ(prefs.GetInt("Gold"), gold);
  Run(2 * 60 + 200);  // a second's wait per refresh, then a gold a frame
  EXPECT_EQ(hud->goldsText->text, std::to_string(gold)) << "the display ends at the real gold";
  auto* price = engine.activeScene().Find("Hud/Safe/Dock/Upgrade/Capacity/Price/Value")->GetComponent<eng::Text>();
  EXPECT_TRUE(eng::IsStruckThrough(price->fontStyle)) << "the next level is out of reach";
}

TEST_F(HudLevel, RapidPayPressesOpenTheWayGateOnce) {
  Load(0);
  auto* gate = Find<game::GateSystem>("WayGate");
  // Using a negative amount adds it, so the player holds 450 against the gate's price of 300.
  currency->UseTrashes(-450);
  EventManager::OnGate(true, gate);
  // Nine presses over two frames. One payment leaves 450 - 300 = 150; a second would take the
  // balance to -150.
  Run(2, Presses("PayWayGate", 1, 6) + ", " + Presses("PayWayGate", 2, 3));
  EXPECT_EQ(currency->Trashes(), 150);
  EXPECT_TRUE(gate->Exploded());
  EXPECT_FALSE(engine.activeScene().Find("Hud/Safe/WayGatePanel")->activeSelf());

  EventManager::OnGate(true, gate);  // still standing in its volume
  Run(2, Presses("PayWayGate", 1, 3));
  EXPECT_EQ(currency->Trashes(), 150) << "an open gate takes nothing more";
}

TEST_F(HudLevel, RapidUnlockPressesBuyTheStationOnce) {
  // 450 covers the shop's price of 200 twice, so lack of gold cannot be what stops a second
  // purchase: one leaves 250, two would leave 50.
  Load(450);
  auto* shop = Find<game::Station>("Shop");
  EventManager::instance->EnterUnlockStation(game::StationMode::Shop, shop, true);
  Run(2, Presses("UnlockButton", 1, 5) + ", " + Presses("UnlockButton", 2, 5));
  EXPECT_EQ(currency->Golds(), 250);
  EXPECT_EQ(prefs.GetInt("Gold"), 250);
  EXPECT_EQ(prefs.GetInt("StationUnlocked"), 1);
}

TEST_F(HudLevel, PressesShortOfThePriceSpendNothing) {
  // Both balances are one short of the price, 199 gold for the station at 200 and, below, 299
  // trashes for the way gate at 300, so a comparison that is off by one shows up.
  Load(199);
  EventManager::instance->EnterUnlockStation(game::StationMode::Shop, Find<game::Station>("Shop"), true);
  auto* gate = Find<game::GateSystem>("WayGate");
  currency->UseTrashes(-299);
  Run(1, Presses("UnlockButton", 1, 4));
  EventManager::instance->EnterUnlockStation(game::StationMode::Shop, Find<game::Station>("Shop"), false);
  EventManager::OnGate(true, gate);
  Run(1, Presses("PayWayGate", 1, 4));
  EXPECT_EQ(currency->Golds(), 199);
  EXPECT_EQ(currency->Trashes(), 299);
  EXPECT_FALSE(gate->Exploded());
  EXPECT_EQ(prefs.GetInt("StationUnlocked"), 0);
}

// At the top level the card answers a press as it does one short of gold: the refused
// sound, nothing spent, nothing raised.
TEST_F(HudLevel, PressesAtTheTopLevelAreRefusedAndSpendNothing) {
  engine.Provide(std::make_shared<eng::Audio>(engine));
  std::vector<std::string> sounds;
  engine.trace = [&](const std::string& line) {
    if (line.rfind("sound ", 0) == 0) sounds.push_back(line.substr(0, line.find('(')));
  };
  Load(5000);
  const auto* parameter =
      Quillfern::Managers::GameManager::instance->GameSettings()->Parameter(game::ParameterMode::Capacity);
  prefs.SetInt("CapacityLevel", parameter->MaxLevel());
  EventManager::OnStationPosition({0, 0, 0}, true, Find<game::Station>("UpgradeStation"));
  Run(2);
  sounds.clear();
  Run(40, Presses("Capacity", 1, 1) + ", " + Presses("Capacity", 10, 2));
  EXPECT_EQ(prefs.GetInt("CapacityLevel"), parameter->MaxLevel());
  EXPECT_EQ(currency->Golds(), 5000);
  EXPECT_EQ(prefs.GetInt("Gold"), 5000);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound Refused"), 3);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound Upgrade"), 0);
  auto* price = engine.activeScene().Find("Hud/Safe/Dock/Upgrade/Capacity/Price/Value")->GetComponent<eng::Text>();
  EXPECT_EQ(price->text, "Max");
  EXPECT_TRUE(engine.activeScene().Find("Hud/Safe/Dock/Upgrade/Capacity/Max")->activeInHierarchy());

  prefs.SetInt("CapacityLevel", parameter->MaxLevel() - 1);  // one level short of the top: for sale
  EventManager::OnStationPosition({0, 0, 0}, false, Find<game::Station>("UpgradeStation"));
  EventManager::OnStationPosition({0, 0, 0}, true, Find<game::Station>("UpgradeStation"));
  Run(40, Presses("Capacity", 2, 1));
  EXPECT_EQ(prefs.GetInt("CapacityLevel"), parameter->MaxLevel());
  EXPECT_LT(currency->Golds(), 5000);
}

// A machine upgrade is paid only where there is a machine to upgrade.
TEST_F(HudLevel, MachineUpgradesAtAStationWithoutAMachineSpendNothing) {
  Load(500);
  EventManager::OnStationPosition({0, 0, 0}, true, Find<game::Station>("IdleStation"));
  Run(2);
  ASSERT_TRUE(engine.activeScene().Find("Hud/Safe/Dock/Idle")->activeInHierarchy());
  Run(4, Presses("MachineSpeed", 1, 3) + ", " + Presses("MachineCapacity", 2, 3));
  EXPECT_EQ(currency->Golds(), 500);
  EXPECT_EQ(prefs.GetInt("Gold"), 500);
  EXPECT_EQ(prefs.GetInt("MachineSpeed"), 0);
  EXPECT_EQ(prefs.GetInt("MachineCapacity"), 0);
  EventManager::OnStationPosition({0, 0, 0}, false, Find<game::Station>("IdleStation"));

  eng::GameObject* workshop = engine.activeScene().CreateObject("Workshop");
  auto* station = workshop->AddComponent<game::Station>();
  station->mode = game::StationMode::Idle;
  station->idleMachine = workshop->AddComponent<game::IdleMachine>();
  Run(2);
  EventManager::OnStationPosition({0, 0, 0}, true, station);
  Run(2);
  const auto* speed =
      Quillfern::Managers::GameManager::instance->GameSettings()->Parameter(game::ParameterMode::MachineSpeed);
  const int price = speed->Price(Quillfern::Utilities::SaveSystem(&prefs));
  Run(2, Presses("MachineSpeed", 1, 1));
  EXPECT_EQ(currency->Golds(), 500 - price) << "paid once, for the upgrade it got";
  EXPECT_EQ(prefs.GetInt("MachineSpeed"), 1);
  EXPECT_EQ(station->MachineSpeedLevel(), 1);
}

TEST_F(HudLevel, ThePrefabWiresEveryPartAndStartsWithThePanelsAway) {
  Load(0);
  for (bool wired : {hud->vibrationButton && hud->info && hud->goldsText && hud->trashesText && hud->bricksText,
                     hud->gatePrice && hud->wayGatePrice && hud->unlockStationPrice && hud->unclockStationTitle,
                     hud->unlockStationDescription && hud->levelText && hud->needBar && hud->loading && hud->starsBar,
                     hud->success && hud->uiPanel && hud->homeButton && hud->idlePanel && hud->gatePanel,
                     hud->wayGatePanel && hud->unlockStationPanel && hud->handTutorial && hud->presentPanel,
                     hud->starsPanel && hud->presentHolder && hud->gateTipPanel && hud->goldTweens && hud->starTweens,
                     hud->brrickTweens && hud->homeButtonAnimator && hud->guiAnim && hud->stars.size() == 4})
    EXPECT_TRUE(wired);
  EXPECT_EQ(hud->levelText->text, "Level 1");
  for (const char* panel : {"Hud/Safe/Dock/Upgrade", "Hud/Safe/Dock/Idle", "Hud/Safe/Dock/Unlock", "Hud/Success",
                            "Hud/Safe/GatePanel", "Hud/Safe/WayGatePanel", "Hud/Safe/GateTip"})
    EXPECT_FALSE(engine.activeScene().Find(panel)->activeInHierarchy()) << panel;

  // "Out" slides the dock up and the level info away, and back.
  auto* dock = engine.activeScene().Find("Hud/Safe/Dock")->GetComponent<eng::RectTransform>();
  const float rest = dock->anchoredPosition.y;
  EXPECT_LT(rest, -700) << "below the screen";
  EventManager::OnStationPosition({0, 0, 0}, true, Find<game::Station>("UpgradeStation"));
  Run(30);
  EXPECT_FLOAT_EQ(dock->anchoredPosition.y, 0);
  EventManager::OnStationPosition({0, 0, 0}, false, Find<game::Station>("UpgradeStation"));
  Run(30);
  EXPECT_FLOAT_EQ(dock->anchoredPosition.y, rest);

  // Full while the load is still flying in: the button waits for the tank to hold it.
  EventManager::OnCountainerFull(true);
  Run(30);
  EXPECT_EQ(hud->homeButtonAnimator->currentStateName(), "Rest") << "nothing has landed in the tank";
}

TEST_F(HudLevel, APressOnAnyHudButtonKeepsTheJoystickAside) {
  Load(0);
  auto* home = engine.activeScene().Find("Hud/Safe/Info/Home")->GetComponent<eng::RectTransform>();
  const eng::Vec2 pixel = engine.Get<eng::UiSystem>()->metrics().CanvasToPixel(home->pivotOnCanvas());
  // The pivot is the button's top-left corner; aim a little inside it.
  const auto x = std::to_string(pixel.x + 60), y = std::to_string(pixel.y + 60);
  // The script is given once and the later Runs step through it: frame 1 presses the button, 2
  // holds it, 3 releases it, 4 has no press, and 5 presses at pixel 540, 1000, away from the
  // button. The checks fall after frames 1, 2, 4 and 5.
  Run(1, R"({"frame": +1, "down": [)" + x + ", " + y + R"(]}, {"frame": +3, "up": true},
            {"frame": +5, "down": [540, 1000]})");
  EXPECT_TRUE(hud->OverUi());
  Run(1);
  EXPECT_TRUE(hud->OverUi()) << "held";
  Run(2);
  EXPECT_FALSE(hud->OverUi()) << "the frame after the release";
  Run(1);
  EXPECT_FALSE(hud->OverUi()) << "the play field is the joystick's";
}

TEST_F(HudLevel, GoldTokensFlyToTheGoldCounter) {
  Load(0);
  auto* pool = hud->goldTweens.get();
  ASSERT_NE(pool, nullptr);
  currency->UseGolds(-3);  // three gold, one notification
  Run(1);
  std::vector<eng::RectTransform*> flying;
  // The tokens are collected while they fly, because a landed one is inactive and this scan would
  // pass it over.
  for (const auto& t : pool->tweens)
    if (t && t->activeSelf()) flying.push_back(t->GetComponent<eng::RectTransform>());
  ASSERT_EQ(flying.size(), 3u);
  // From the player, seen on screen, to the counter.
  const eng::Vec2 counter = hud->goldsText->GetComponent<eng::RectTransform>()->pivotOnCanvas();
  const eng::Vec2 start = flying[0]->pivotOnCanvas();
  EXPECT_GT(glm::length(start - counter), 500);
  Run(4 * 60);
  for (auto* token : flying) {
    EXPECT_FALSE(token->gameObject().activeSelf()) << "landed and put back";
    EXPECT_LT(glm::length(token->pivotOnCanvas() - counter), 1) << "at the counter";
  }
}

// The thumb rests on the bottom of the screen, where the upgrade panel lies: a drag that
// starts on the panel's background is a drag, only its cards are buttons.
TEST_F(HudLevel, ADragFromTheUpgradePanelsBackgroundSteers) {
  Load(0);
  EventManager::OnStationPosition({0, 0, 0}, true, Find<game::Station>("UpgradeStation"));
  Run(60);  // the dock slides up
  auto* panel = engine.activeScene().Find("Hud/Safe/Dock/Upgrade");
  ASSERT_TRUE(panel->activeInHierarchy());
  auto* ui = engine.Get<eng::UiSystem>();
  auto* card = engine.activeScene().Find("Hud/Safe/Dock/Upgrade/Power")->GetComponent<eng::RectTransform>();
  // Just above the middle card's top edge: the panel's background.
  const eng::Vec2 top = card->pivotOnCanvas() + eng::Vec2{0, 470 + 40};
  const eng::Vec2 background = ui->metrics().CanvasToPixel(top);
  const eng::Vec2 onCard = ui->metrics().CanvasToPixel(card->pivotOnCanvas() + eng::Vec2{0, 200});
  // The frame number is written with a plus sign, so Run shifts it onto the engine's count like
  // the other entries.
  auto downAt = [](int frame, eng::Vec2 p) {
    char entry[96];
    std::snprintf(entry, sizeof entry, R"({"frame": +%d, "down": [%.1f, %.1f]})", frame, p.x, p.y);
    return std::string(entry);
  };
  Run(1, downAt(1, background) + R"(, {"frame": +3, "up": true})");
  ASSERT_LT(background.y, 1920) << "on screen";
  ASSERT_EQ(ui->PressedElement(), panel) << "the press lands on the panel, not a card";
  // The panel has taken the press and OverUi still has to be false, so a touch landing on some UI
  // element is not enough to hold the joystick back.
  EXPECT_FALSE(hud->OverUi());
  // Frames 2 to 4 include the release at 3, so the first press is over before the next call
  // replaces the script.
  Run(3);
  Run(1, downAt(1, onCard));
  EXPECT_EQ(ui->PressedElement(), &card->gameObject());
  EXPECT_TRUE(hud->OverUi()) << "a card keeps the joystick aside";
}

// A press that can't be paid answers: the button shakes, the refused sound, one pulse,
// and the price says for a moment what is missing before it comes back.
TEST_F(HudLevel, RefusedPressesShakeSoundPulseAndSayWhatIsMissing) {
  engine.Provide(std::make_shared<eng::Audio>(engine));
  auto haptics = std::make_shared<eng::HapticsRecorder>();
  engine.Provide<eng::HapticsOutput>(haptics);
  auto* manager = engine.activeScene().CreateObject("Haptics")->AddComponent<Quillfern::Managers::VibrationManager>();
  manager->Init();
  engine.activeScene().CreateObject("Vibration")->AddComponent<Quillfern::Managers::Vibration>();
  std::vector<std::string> sounds;
  engine.trace = [&](const std::string& line) {
    if (line.rfind("sound Refused", 0) == 0) sounds.push_back(line);
  };
  Load(10);
  struct Case {
    const char* button;
    const char* price;
    std::function<void()> open;
    const char* missing;
  } cases[] = {
      {"Capacity", "Hud/Safe/Dock/Upgrade/Capacity/Price/Value",
       [&] {
         EventManager::OnStationPosition({0, 0, 0}, true, Find<game::Station>("UpgradeStation"));
       },
       "20 more"},
      {"PayTargetGate", "Hud/Safe/GatePanel/PriceTag/Value",
       [&] { EventManager::OnGate(true, Find<game::GateSystem>("TargetGate")); }, "490 more"},
      {"PayWayGate", "Hud/Safe/WayGatePanel/PriceTag/Value",
       [&] { EventManager::OnGate(true, Find<game::GateSystem>("WayGate")); }, "300 more"},
      {"UnlockButton", "Hud/Safe/Dock/Unlock/PriceTag/Value",
       [&] { EventManager::instance->EnterUnlockStation(game::StationMode::Shop, Find<game::Station>("Shop"), true); },
       "190 more"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    c.open();
    Run(3);
    auto* label = engine.activeScene().Find(c.price)->GetComponent<eng::Text>();
    const std::string price = label->text;
    eng::RectTransform* rect = nullptr;
    for (auto* button : engine.activeScene().FindObjectsOfType<eng::Button>())
      if (button->gameObject().name() == c.button) rect = button->GetComponent<eng::RectTransform>();
    ASSERT_NE(rect, nullptr);
    const eng::Vec2 rest = rect->anchoredPosition;
    auto* tag = label->transform().parent()->gameObject().GetComponent<eng::Image>();
    ASSERT_NE(tag, nullptr);
    const eng::Color tagColour = tag->color, priceColour = label->color;
    sounds.clear();
    haptics->Clear();
    Run(1, Presses(c.button, 1, 1));
    // Every still frame of the first 0.6 s reads the refusal: white "N more" on a red tag.
    float swing = 0;
    int flashed = 0;
    for (int f = 0; f < 36; ++f) {
      Run(1);
      swing = std::max(swing, std::abs(rect->anchoredPosition.x - rest.x));
      flashed += label->text == c.missing && tag->color == game::Refusal::kRefusedTag &&
                 label->color == game::Refusal::kRefusedText && !label->Strikethrough();
    }
    EXPECT_GT(swing, 5) << "the button shakes";
    EXPECT_EQ(flashed, 36) << "the price flashes red with what is missing for 0.6 s";
    EXPECT_EQ(label->text, c.missing);
    EXPECT_FALSE(label->Strikethrough()) << "what is missing reads plainly, not struck through";
    EXPECT_EQ(sounds.size(), 1u);
    ASSERT_EQ(haptics->pulses().size(), 1u) << "one pulse";
    EXPECT_EQ(haptics->pulses()[0].strength,
              Quillfern::Managers::VibrationManager::PulseOf(game::ImpactType::Rigid)->strength);
    Run(9 * 60);  // past the gate's memory of the last pulse
    EXPECT_EQ(label->text, price) << "the price comes back";
    EXPECT_TRUE(label->Strikethrough()) << "struck through again, as it is still out of reach";
    EXPECT_EQ(label->color, priceColour) << "in its own colour";
    EXPECT_EQ(tag->color, tagColour) << "on its own tag";
    EXPECT_EQ(rect->anchoredPosition, rest) << "and the button to its place";
    EXPECT_EQ(currency->Golds(), 10) << "nothing is spent";
  }
}

// The success panel's title read "Island tidy!" at 12 % tidied: it says how far the
// tidying went, "Island tidy!" only for the whole island.
TEST_F(HudLevel, TheSuccessTitleFitsTheShareTidied) {
  const struct {
    int delivered;
    const char* title;
  } cases[] = {{21, "Lots of litter left"}, {60, "Partly tidied"}, {170, "Nearly tidy!"}, {172, "Island tidy!"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.delivered) + " of 172 sold");
    for (eng::Transform* root : std::vector<eng::Transform*>(engine.activeScene().roots()))
      engine.activeScene().Destroy(&root->gameObject());
    engine.activeScene().FlushDestroyed();
    Load(0);
    currency->SetTotal(172);
    currency->DoProgress(c.delivered);
    EventManager::OnSuccess();
    Run(2);
    EXPECT_EQ(Find<eng::Text>("Hud/Success/Card/Title")->text, c.title);
  }
}

// A pay button out of reach looks it, as an upgrade card does: the button grey, the price
// red and struck through. It turns ready as soon as the gold or trash is there, with the
// panel open; a press while it is grey is refused (above).
TEST_F(HudLevel, PayButtonsOutOfReachLookOutOfReachUntilThePriceIsThere) {
  Load(10);
  auto* shop = Find<game::Station>("Shop");
  auto* target = Find<game::GateSystem>("TargetGate");
  auto* way = Find<game::GateSystem>("WayGate");
  struct Case {
    const char* button;
    const char* price;
    std::function<void(bool)> show;
    std::function<void()> earn;
  } cases[] = {
      {"Hud/Safe/Dock/Unlock/UnlockButton", "Hud/Safe/Dock/Unlock/PriceTag/Value",
       [&](bool on) { EventManager::instance->EnterUnlockStation(game::StationMode::Shop, shop, on); },
       [&] { currency->UseGolds(-190); }},
      {"Hud/Safe/GatePanel/PayTargetGate", "Hud/Safe/GatePanel/PriceTag/Value",
       [&](bool on) { EventManager::OnGate(on, target); }, [&] { currency->UseGolds(-300); }},
      {"Hud/Safe/WayGatePanel/PayWayGate", "Hud/Safe/WayGatePanel/PriceTag/Value",
       [&](bool on) { EventManager::OnGate(on, way); }, [&] { currency->UseTrashes(-300); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    auto* button = engine.activeScene().Find(c.button)->GetComponent<eng::Image>();
    auto* price = engine.activeScene().Find(c.price)->GetComponent<eng::Text>();
    c.show(true);
    Run(2);
    EXPECT_EQ(button->color, game::UiManager::kButtonShort) << "grey while out of reach";
    EXPECT_EQ(price->color, game::UiManager::kShortPrice);
    EXPECT_TRUE(price->Strikethrough());
    c.earn();
    Run(2);
    EXPECT_EQ(button->color, game::UiManager::kButtonReady) << "ready once the price is there";
    EXPECT_EQ(price->color, game::UiManager::kBlack);
    EXPECT_FALSE(price->Strikethrough());
    c.show(false);
    Run(2);
  }
}

// On a station pad the dock rises from the bottom; the home button and the level's title
// stay where they were, so a tap there still goes home (it slid off the top before).
TEST_F(HudLevel, TheHomeButtonStaysOnScreenWhileAStationsPanelIsOpen) {
  engine.screen().width = 1170, engine.screen().height = 2532;  // a 390x844 phone
  Load(0);
  const eng::Screen& screen = engine.screen();
  for (const char* name : {"UpgradeStation", "IdleStation", "Shop"}) {
    SCOPED_TRACE(name);
    auto* station = Find<game::Station>(name);
    EventManager::OnStationPosition({0, 0, 0}, true, station);
    Run(60);
    const eng::GameObject* home = engine.activeScene().Find("Hud/Safe/Info/Home");
    ASSERT_TRUE(home->activeInHierarchy());
    const auto rect = home->GetComponent<eng::RectTransform>()->pixelRect();
    EXPECT_GE(rect.min.y, 0.0f);
    EXPECT_LE(rect.max.y, static_cast<float>(screen.height)) << "the home button left the screen";
    EXPECT_GE(rect.min.x, 0.0f);
    EventManager::OnStationPosition({0, 0, 0}, false, station);
    Run(60);
  }
}
