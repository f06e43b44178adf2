// A level's HUD built in code: the game manager with upgrade parameters, the currency
// manager, the labels, bars, panels and stars the HUD drives, and "Out" and "Full"
// animators. Frames run at 1/64 s so summed times stay exact.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/GameSettings.h"
#include "game/feedback/PoolTweens.h"
#include "game/frame/CurrencyManager.h"
#include "game/frame/GameManager.h"
#include "game/ui/BuyButton.h"
#include "game/ui/UiManager.h"
#include "tests/support/GameModules.h"

namespace hud_test {

using namespace eng;
using game::BuyButton;
using game::ParameterMode;
using game::UiManager;
using Quillfern::Managers::EventManager;
using Quillfern::Utilities::GameSettings;
using Quillfern::Utilities::Parameters;

// Gives the HUD tests a fixture whose scene is assembled in code. The constructor only fills the
// upgrade curves; a test then calls Begin, which writes the saved values, creates the managers and
// HUD objects, wires their pointers and runs one frame. After that the test can add pools or
// buttons, step time with Frame or Frames, and read results through Shown, Out and Flying. The
// canvas, hud, currency and manager pointers stay null until Begin sets them.
inline constexpr float kFrame = 1.0f / 64;
inline constexpr int kFramesPerSecond = 64;

// The curves come in by value and are moved into the result, so a caller can pass one named curve
// several times, as the constructor below does with price.
inline Parameters Parameter(ParameterMode mode, Curve price, Curve amount, int maxLevel = 20) {
  Parameters p;
  p.name = std::string(EnumName(mode));
  p.mode = mode;
  p.maxLevel = maxLevel;
  p.price = std::move(price);
  p.amount = std::move(amount);
  return p;
}

// The name is pasted into the JSON text as it is, so it must hold no quote or backslash. The
// single state has no tracks, so the controller animates nothing and only its Bool parameter
// matters to a test.
inline std::shared_ptr<AnimatorController> BoolController(const std::string& name) {
  return std::make_shared<AnimatorController>(
      AnimatorController::FromJson(Json::parse(R"({"parameters": [{"name": ")" + name + R"(", "type": "Bool"}],
        "states": [{"name": "Idle", "tracks": []}]})")));
}

struct Hud : ::testing::Test {
  // Declared first because prefs and strings are initialised from it, in member order; it is also
  // destroyed after them.
  Engine engine;
  Prefs& prefs = engine.Provide<Prefs>(std::make_shared<MemoryPrefs>());
  eng::StringTable& strings = test_support::ProvideStrings(engine);
  std::shared_ptr<GameSettings> settings = std::make_shared<GameSettings>();
  GameObject* canvas = nullptr;
  UiManager* hud = nullptr;
  game::CurrencyManager* currency = nullptr;
  Quillfern::Managers::GameManager* manager = nullptr;

  Hud() {
    settings->goldsPerCoin = 5;
    // Prices 50 + 10 per level (the half keeps float noise off the truncation);
    // capacity 20 + 25 per level; machine speed 0.8 at the top, a hair over 0.05 a step.
    const Curve price = Curve::Linear(0, 50.5f, 10, 150.5f);
    const Curve speed({{0, 1.8f}, {1, 1.7499f}, {20, 0.8f}});
    // All five upgrades share the price curve. At 3 it gives 50.5 + 3 * 10 = 80.5, which truncates
    // to 80; Capacity at 4 gives 20 + 4 * 25 = 120.
    settings->parameters = {Parameter(ParameterMode::Capacity, price, Curve::Linear(0, 20, 10, 270)),
                            Parameter(ParameterMode::ToolPower, price, Curve::Linear(0, 0, 10, 10)),
                            Parameter(ParameterMode::ToolRange, price, Curve::Linear(0, 1.256f, 1, 1.506f)),
                            Parameter(ParameterMode::MachineCapacity, price, Curve::Linear(0, 10, 10, 110)),
                            Parameter(ParameterMode::MachineSpeed, price, speed)};
  }

  Scene& scene() { return engine.activeScene(); }

  // A null parent means the canvas, so a call without a parent works only once Begin has created
  // the canvas. Such an element gets the path HUD/name, which the lookups in Begin rely on.
  GameObject* Element(const std::string& name, GameObject* parent = nullptr, bool active = true) {
    GameObject* o = scene().CreateObject(name, &(parent ? parent : canvas)->transform());
    o->AddComponent<RectTransform>();
    o->SetActive(active);
    return o;
  }
  Text* Label(const std::string& name, GameObject* parent = nullptr) {
    return Element(name, parent)->AddComponent<Text>();
  }
  Image* Picture(const std::string& name) { return Element(name)->AddComponent<Image>(); }

  // The level, started: one frame run. The HUD's references are set before it starts.
  void Begin(int savedGold = 0, int levelsDone = 0) {
    // The saved values go in before any manager exists, so a component that reads them on starting
    // finds them in place.
    prefs.SetInt("Gold", savedGold);
    prefs.SetInt("Level", levelsDone);
    GameObject* managers = scene().CreateObject("Managers");
    manager = managers->AddComponent<Quillfern::Managers::GameManager>();
    manager->gameSettings = settings;
    currency = managers->AddComponent<game::CurrencyManager>();
    manager->currencyManager = currency;
    managers->AddComponent<EventManager>();

    canvas = scene().CreateObject("HUD");
    hud = canvas->AddComponent<UiManager>();
    hud->guiAnim = canvas->AddComponent<Animator>();
    hud->guiAnim->controller = BoolController("Out");
    hud->info = Label("Info");
    hud->goldsText = Label("Golds");
    hud->trashesText = Label("Trashes");
    hud->bricksText = Label("Bricks");
    hud->gatePrice = Label("GatePrice");
    hud->wayGatePrice = Label("WayGatePrice");
    hud->unlockStationPrice = Label("UnlockPrice");
    hud->unclockStationTitle = Label("UnlockTitle");
    hud->unlockStationDescription = Label("UnlockDescription");
    hud->levelText = Label("Title");
    hud->needBar = Picture("NeedBar");
    hud->starsBar = Picture("StarsBar");
    hud->loading = Picture("Fade");
    hud->vibrationButton = Picture("Vibration");
    hud->vibrationSprites = {"vibration_on", "vibration_off"};
    // As laid out: the panels hidden, the progress shown.
    for (const char* name : {"Success", "Upgrade", "Idle", "Gate", "WayGate", "Unlock", "Hand", "GateTip"})
      Element(name, nullptr, false);
    for (const char* name : {"Present", "StarsPanel", "PresentHolder"}) Element(name);
    // Each path must match a name in the two loops above. Eight of these objects are hidden, so
    // this counts on Find returning inactive objects too.
    hud->success = scene().Find("HUD/Success");
    hud->uiPanel = scene().Find("HUD/Upgrade");
    hud->idlePanel = scene().Find("HUD/Idle");
    hud->gatePanel = scene().Find("HUD/Gate");
    hud->wayGatePanel = scene().Find("HUD/WayGate");
    hud->unlockStationPanel = scene().Find("HUD/Unlock");
    hud->handTutorial = scene().Find("HUD/Hand");
    hud->presentPanel = scene().Find("HUD/Present");
    hud->starsPanel = scene().Find("HUD/StarsPanel");
    hud->presentHolder = scene().Find("HUD/PresentHolder");
    hud->gateTipPanel = scene().Find("HUD/GateTip");
    for (int i = 0; i < 4; ++i) hud->stars.emplace_back(Element("Star" + std::to_string(i), nullptr, false));
    GameObject* home = Element("Home");
    hud->homeButton = home;
    hud->homeButtonAnimator = home->AddComponent<Animator>();
    hud->homeButtonAnimator->controller = BoolController("Full");
    hud->successTidied = Label("SuccessTidied");
    hud->successGold = Label("SuccessGold");
    hud->successTime = Label("SuccessTime");
    for (int i = 0; i < 4; ++i) hud->successStars.emplace_back(Picture("SuccessStar" + std::to_string(i)));
    // Only the parent is hidden; the Totals label under it is created with its own active flag on.
    GameObject* finale = Element("Finale", nullptr, false);
    hud->finale = finale;
    hud->finaleTotals = Label("Totals", finale);
    Frame();
  }

  // A token pool of the HUD: 20 hidden copies of a small image.
  game::PoolTweens* Pool(const std::string& name) {
    GameObject* pool = Element(name);
    GameObject* token = Element(name + "Token", nullptr, false);
    token->AddComponent<Image>();
    auto* tweens = pool->AddComponent<game::PoolTweens>();
    tweens->tweenSample = token;
    return tweens;
  }
  // Counts the copies whose own active flag is on. Empty slots are skipped, and a pool without
  // copies gives 0.
  static int Flying(const game::PoolTweens& pool) {
    int n = 0;
    for (const auto& t : pool.tweens) n += t && t->activeSelf() ? 1 : 0;
    return n;
  }

  // An upgrade button with its four labels, under a panel.
  BuyButton* Button(ParameterMode mode, GameObject* panel) {
    // The object is named after its mode, so two buttons of one mode under the same panel would
    // share a path.
    GameObject* o = Element(std::string(EnumName(mode)), panel);
    auto* b = o->AddComponent<BuyButton>();
    b->upgradeMode = mode;
    b->priceText = Label("Price", o);
    b->levelText = Label("Level", o);
    b->amountText = Label("Amount", o);
    b->nameText = Label("Name", o);
    return b;
  }

  void Frame() { engine.Frame(kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Reads the object's own flag and not its parents', so a label under a hidden panel can still
  // count as shown. The path must name an existing object, as the result is used directly.
  bool Shown(const char* path) { return scene().Find(path)->activeSelf(); }
  bool Out() { return hud->guiAnim->GetBool("Out"); }
};

}  // namespace hud_test
