#include "game/ui/UiManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/PlatformInfo.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBinding.h"
#include "engine/ui/UiSystem.h"
#include "game/core/EventManager.h"
#include "game/core/GameSettings.h"
#include "game/core/LoadingManager.h"
#include "game/core/Phrase.h"
#include "game/core/Vibration.h"
#include "game/feedback/PoolTweens.h"
#include "game/feedback/Refusal.h"
#include "game/frame/CurrencyManager.h"
#include "game/frame/GameManager.h"
#include "game/guidance/TutorialManager.h"
#include "game/player/Countainer.h"
#include "game/player/DirtCleaner.h"
#include "game/player/Player.h"
#include "game/progression/CreateManager.h"
#include "game/progression/GateSystem.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/GameSoundBank.h"
#include "game/services/GameSounds.h"
#include "game/stations/IdleMachine.h"
#include "game/stations/Station.h"
#include "game/ui/BuyButton.h"

namespace game {

using Quillfern::Managers::EventManager;
using Quillfern::Managers::GameManager;

namespace {
void SetShown(const eng::Ref<eng::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
void SetLabel(const eng::Ref<eng::Text>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}
// Short of the price: the disabled colour and struck through.
void ColourPrice(eng::Text* priceText, bool short_, eng::Color available, eng::Color disabled) {
  if (!priceText) return;
  priceText->SetColor(short_ ? disabled : available);
  priceText->SetStrikethrough(short_);
}
// One step of the count-up: a displayed value moves toward its target by at most step.
int StepToward(int shown, int target, int step) {
  return shown < target ? std::min(shown + step, target) : std::max(shown - step, target);
}
}  // namespace

void UiManager::Fields(eng::FieldList<UiManager>& f) {
  TIDY_FIELD(f, vibrationButton);
  TIDY_FIELD(f, vibrationSprites);
  TIDY_FIELD(f, info);
  TIDY_FIELD(f, goldsText);
  TIDY_FIELD(f, trashesText);
  TIDY_FIELD(f, bricksText);
  TIDY_FIELD(f, gatePrice);
  TIDY_FIELD(f, wayGatePrice);
  TIDY_FIELD(f, unlockStationPrice);
  TIDY_FIELD(f, unclockStationTitle);
  TIDY_FIELD(f, unlockStationDescription);
  TIDY_FIELD(f, levelText);
  TIDY_FIELD(f, needBar);
  TIDY_FIELD(f, loading);
  TIDY_FIELD(f, starsBar);
  TIDY_FIELD(f, success);
  TIDY_FIELD(f, uiPanel);
  TIDY_FIELD(f, homeButton);
  TIDY_FIELD(f, idlePanel);
  TIDY_FIELD(f, gatePanel);
  TIDY_FIELD(f, wayGatePanel);
  TIDY_FIELD(f, unlockStationPanel);
  TIDY_FIELD(f, handTutorial);
  TIDY_FIELD(f, presentPanel);
  TIDY_FIELD(f, starsPanel);
  TIDY_FIELD(f, presentHolder);
  TIDY_FIELD(f, gateTipPanel);
  TIDY_FIELD(f, stars);
  TIDY_FIELD(f, goldTweens);
  TIDY_FIELD(f, starTweens);
  TIDY_FIELD(f, brrickTweens);
  TIDY_FIELD(f, homeButtonAnimator);
  TIDY_FIELD(f, guiAnim);
  TIDY_FIELD(f, successTitle);
  TIDY_FIELD(f, successTidied);
  TIDY_FIELD(f, successGold);
  TIDY_FIELD(f, successTime);
  TIDY_FIELD(f, successStars);
  TIDY_FIELD(f, finale);
  TIDY_FIELD(f, finaleTotals);
}

void UiManager::Methods(eng::MethodList<UiManager>& m) {
  m("OnUnlockStation", &UiManager::OnUnlockStation)("OnClickPayGate", &UiManager::OnClickPayGate)(
      "OnClickHome", &UiManager::OnClickHome)("OnClickVibrationToggle", &UiManager::OnClickVibrationToggle)(
      "OnClickFakeMoney", &UiManager::OnClickFakeMoney)("ToNextLevel", &UiManager::ToNextLevel)(
      "RetryLevel", &UiManager::RetryLevel)("RefreshTexts", &UiManager::RefreshTexts)("OnOverUi", &UiManager::OnOverUi)(
      "CloseFinale", &UiManager::CloseFinale);
}

Quillfern::Utilities::SaveSystem UiManager::Save() const { return Quillfern::Utilities::SaveSystem(engine()); }

// ---- start and stop ----------------------------------------------------------------------

// A level opened straight from the list (--level N) before the saved run reached it is
// called by its place in the list.
void UiManager::ShowLevelName() {
  const int level = Save().GetLevel();
  SetLabel(levelText, Phrase(engine(), "hud.level", {{"level", std::max(level + 1, engine().activeSceneIndex())}}));
}

void UiManager::RefreshTexts() { ShowLevelName(); }

void UiManager::Start() {
  ShowLevelName();
  // The stars show what is built, which at the start is nothing: not four stars that
  // vanish at the first brick.
  StarsPresentChanged(0);
  SetShown(presentHolder, engine().activeSceneIndex() != 1);
  SetShown(presentPanel, true);
  SetShown(starsPanel, false);

  currentGold = goldCounter = Save().GetGolds();
  trashesCounter = currentTrashes = 0;
  brickCounter = currentBricks;
  StartRoutine(GoldTextRoutine());

  cam = eng::MainCamera(engine());
  player = gameObject().scene().FindObjectOfType<PlayerSystem::Player>();
  if (GameManager* manager = GameManager::instance.get()) {
    currencyManager = manager->CurrencyManager();
    gamesetting = manager->gameSettings;
    SetShown(homeButton, manager->EnableHomeButton());
  } else {
    SetShown(homeButton, false);
  }

  ShowUpgradePanel(false);
  ShowIdlePanel(false);
  ShowProgress();
  levelStartTime = time().time;
  secondsBefore = Save().IslandSeconds(engine().activeSceneName());
  goldBefore = Save().IslandGold(engine().activeSceneName());
  StartRoutine(KeepIslandFigures());
  // Levels drawn at random have all been played: their first-time hand hint stays away.
  const bool replay = Quillfern::Managers::LoadingManager::PlayingRandomLevels(engine());
  if (replay)
    SetShown(handTutorial, false);
  else
    StartRoutine(HandTurotialRoutine());
  SetShown(finale, false);
  if (replay && !Save().FinaleShown()) ShowFinale();
  SubscribeHandlers();
  ToggleVibration();
}

// The nine handlers, in this order.
void UiManager::SubscribeHandlers() {
  Subscribe(EventManager::CurrencyChanged, &UiManager::ChangeCurrency);
  Subscribe(EventManager::OnStation, &UiManager::UpgradeStation);
  Subscribe(EventManager::GateSystemEnter, &UiManager::OnGateSystemEnter);
  Subscribe(EventManager::Success, &UiManager::Success);
  Subscribe(EventManager::ReachedToTargetLevel, &UiManager::ReachetToLevelTarget);
  Subscribe(EventManager::ExplodeTarget, &UiManager::ExplodeTarget);
  Subscribe(EventManager::OnUnockStation,
            static_cast<void (UiManager::*)(StationMode, Station*, bool)>(&UiManager::OnUnlockStation));
  Subscribe(EventManager::CountainerFull, &UiManager::CountainerFull);
  Subscribe(EventManager::StarsPresetnChanged, &UiManager::StarsPresentChanged);
}

// ---- counters -----------------------------------------------------------------------------

eng::Routine UiManager::GoldTextRoutine() {
  while (true) {
    goldCounter = StepToward(goldCounter, currentGold, goldStep);
    trashesCounter = StepToward(trashesCounter, currentTrashes, trashesStep);
    brickCounter = StepToward(brickCounter, currentBricks, brickStep);
    SetLabel(goldsText, std::to_string(goldCounter));
    SetLabel(trashesText, std::to_string(trashesCounter));
    SetLabel(bricksText, std::to_string(brickCounter));
    co_await eng::NextFrame();
  }
}

void UiManager::StartShow() { StartRoutine(Show()); }

// The three counters follow at once, each on its own.
eng::Routine UiManager::Show() {
  co_await eng::EndOfFrame();
  ShowProgress();
  StartRoutine(FollowCounter(&CurrencyManager::Golds, goldCounter, currentGold, goldStep, CollectedMode::Coin));
  StartRoutine(
      FollowCounter(&CurrencyManager::Trashes, trashesCounter, currentTrashes, trashesStep, CollectedMode::Trash));
  StartRoutine(FollowCounter(&CurrencyManager::Bricks, brickCounter, currentBricks, brickStep, CollectedMode::Brick));
}

// Any change shows at once: a gain sets its tokens flying as the counter starts to count
// (a sale that showed 0.2 s late read as lag on a slow phone), and a spend never leaves
// the counter above what the cards' prices were coloured for.
eng::Routine UiManager::FollowCounter(int (CurrencyManager::*read)() const, const int& shown, int& target, int& step,
                                      CollectedMode mode) {
  if (!currencyManager) co_return;
  const int value = (currencyManager.get()->*read)();
  if (value == target) co_return;
  if (value > target) ShowCollectTween(value - target, mode);
  target = value;
  // The whole difference is counted in kCatchUpSeconds, whatever its size.
  const float frame = time().deltaTime > 0 ? time().deltaTime : 1.0f / 60;
  const float frames = std::max(kCatchUpSeconds / frame, 1.0f);
  step = std::max(1, static_cast<int>(std::ceil(static_cast<float>(std::abs(target - shown)) / frames)));
}

void UiManager::ShowProgress() {
  if (!currencyManager) return;
  SetLabel(info, currencyManager->LevelTargetPresentMessage());
  if (needBar) needBar->SetFillAmount(currencyManager->LevelPresent01());
  // Selling while the gate's panel is open lowers the price in front of the player.
  if (GateSystem* gate = currentGateStation.get(); gate && gate->targetMode && gatePanel && gatePanel->activeSelf())
    ShowGatePrice(*gate);
}

// The container as seen on screen, in canvas units; the player's feet for a player
// without one, and the middle of the screen without a player or camera.
eng::Vec2 UiManager::ContainerOnScreen() const {
  const auto* ui = engine().Get<eng::UiSystem>();
  const eng::CanvasMetrics metrics = ui ? ui->metrics() : eng::CanvasMetrics{};
  if (!player || !cam) return metrics.size * 0.5f;
  const PlayerSystem::Countainer* countainer = player->reference.countainer.get();
  const eng::Vec3 world = countainer ? countainer->transform().position() : player->transform().position();
  const eng::Vec3 pixel = cam->WorldToScreenPoint(world);
  // The camera answers in screen pixels, while the HUD's tokens are placed in canvas units.
  return metrics.PixelToCanvas({pixel.x, pixel.y});
}

// Tokens fly in canvas units, from the container as seen on screen to the counter.
void UiManager::ShowCollectTween(int count, CollectedMode mode) {
  PoolTweens* pool = nullptr;
  eng::Text* end = nullptr;
  // Coins ask for one token per coin gained, as far as the pool has free ones; trash and bricks
  // send a single token however large the gain.
  switch (mode) {
    case CollectedMode::Coin:
      pool = goldTweens.get(), end = goldsText.get();
      break;
    case CollectedMode::Trash:
      pool = starTweens.get(), end = trashesText.get(), count = 1;
      break;
    case CollectedMode::Brick:
      pool = brrickTweens.get(), end = bricksText.get(), count = 1;
      break;
    default:
      return;
  }
  if (!pool) return;
  const eng::Vec2 start = ContainerOnScreen();
  const auto* endRect = end ? end->GetComponent<eng::RectTransform>() : nullptr;
  // Without a counter to fly to, the tokens end where they started.
  const eng::Vec2 endPoint = endRect ? endRect->pivotOnCanvas() : start;
  pool->ShowPool({start, 0}, {endPoint, 0}, count);
}

// ---- prices -------------------------------------------------------------------------------

// A pay panel out of reach looks like an upgrade card out of reach: its price red and
// struck through, its button grey. A press on it still answers with the refusal.
void UiManager::ShowPayable(eng::GameObject* panel, eng::Text* priceText, bool short_) {
  ColourPrice(priceText, short_, kBlack, kShortPrice);
  const eng::Button* button = panel ? panel->GetComponentInChildren<eng::Button>() : nullptr;
  if (auto* image = button ? button->GetComponent<eng::Image>() : nullptr)
    image->SetColor(short_ ? kButtonShort : kButtonReady);
}

void UiManager::CanBuyOrNotWithGolds(eng::GameObject* panel, eng::Text* priceText, int price) {
  if (currencyManager) ShowPayable(panel, priceText, currencyManager->Golds() < price);
}

void UiManager::CanBuyOrNotWithTrashes(eng::GameObject* panel, eng::Text* priceText, int price) {
  if (currencyManager) ShowPayable(panel, priceText, currencyManager->Trashes() < price);
}

// Gold and trash change by many paths while a panel is open (sales, robots, machines):
// the open pay panels follow them every frame, as the upgrade cards do.
void UiManager::Update() {
  const auto open = [](const eng::Ref<eng::GameObject>& panel) { return panel && panel->activeSelf(); };
  if (const Station* station = unlockingstation.get(); station && open(unlockStationPanel))
    CanBuyOrNotWithGolds(unlockStationPanel.get(), unlockStationPrice.get(), station->unlockPrice);
  if (const GateSystem* gate = currentGateStation.get()) {
    if (gate->targetMode && open(gatePanel)) CanBuyOrNotWithGolds(gatePanel.get(), gatePrice.get(), GatePrice(*gate));
    if (!gate->targetMode && open(wayGatePanel))
      CanBuyOrNotWithTrashes(wayGatePanel.get(), wayGatePrice.get(), gate->price);
  }
}

// ---- panels -------------------------------------------------------------------------------

// The panel's button shakes and its price says what is missing.
void UiManager::Refuse(eng::GameObject* panel, eng::Text* priceLabel, int missing) {
  eng::Button* button = panel ? panel->GetComponentInChildren<eng::Button>() : nullptr;
  if (!button) return GameSounds::Play(sounds::Refused);
  Refusal::On(button->gameObject()).Refuse(priceLabel, missing);
}

void UiManager::SetOut(bool out) {
  // The panels share this one animator flag, so the latest call decides it, whichever panel made
  // it.
  if (guiAnim) guiAnim->SetBool("Out", out);
}

void UiManager::ShowUpgradePanel(bool show) {
  SetOut(show);
  SetShown(uiPanel, show);
}

void UiManager::ShowIdlePanel(bool show) {
  SetOut(show);
  SetShown(idlePanel, show);
}

void UiManager::UpgradeStation(eng::Vec3, bool enter, Station* station) {
  // Stored even when null, which clears it. OnBuy takes the machine to upgrade from here, so it
  // has to be set by the time the idle panel is used.
  currentStation = station;
  if (!station) return;
  if (station->mode == StationMode::Idle) ShowIdlePanel(enter);
  if (station->mode == StationMode::Upgrade) ShowUpgradePanel(enter);
}

// A target gate costs more the more of the island is still to tidy; other gates cost
// their price.
int UiManager::GatePrice(const GateSystem& gate) const {
  if (!gate.targetMode || !gamesetting || !currencyManager) return gate.price;
  return gamesetting->GatePayNowPrice(gate.price, currencyManager->Need(), currencyManager->Dirts());
}

void UiManager::OnGateSystemEnter(bool enter, GateSystem* gate) {
  currentGateStation = gate;
  if (!gate) return;
  if (gate->targetMode) {
    SetShown(gateTipPanel, enter);
    SetShown(gatePanel, enter);
    ShowGatePrice(*gate);
  } else {
    SetShown(wayGatePanel, enter);
    SetLabel(wayGatePrice, std::to_string(gate->price));
    CanBuyOrNotWithTrashes(wayGatePanel.get(), wayGatePrice.get(), gate->price);
  }
}

void UiManager::ShowGatePrice(const GateSystem& gate) {
  const int price = GatePrice(gate);
  SetLabel(gatePrice, std::to_string(price));
  CanBuyOrNotWithGolds(gatePanel.get(), gatePrice.get(), price);
}

// The panel's gate is forgotten once paid, and an open gate is never paid for, so
// further presses can't pay again.
void UiManager::OnClickPayGate() {
  GateSystem* gate = currentGateStation.get();
  if (!gate || gate->Exploded() || !currencyManager) return;
  const int price = GatePrice(*gate);
  if (gate->targetMode) {
    CanBuyOrNotWithGolds(gatePanel.get(), gatePrice.get(), price);
    const int have = currencyManager->Golds();
    if (have < price) return Refuse(gatePanel.get(), gatePrice.get(), price - have);
  } else {
    CanBuyOrNotWithTrashes(wayGatePanel.get(), wayGatePrice.get(), price);
    const int have = currencyManager->Trashes();
    if (have < price) return Refuse(wayGatePanel.get(), wayGatePrice.get(), price - have);
  }
  SetOut(false);
  currentGateStation.reset();
  if (gate->targetMode)
    currencyManager->UseGolds(price);
  else
    currencyManager->UseTrashes(price);
  gate->OpenPaid();
  SetShown(gatePanel, false);
  SetShown(wayGatePanel, false);
  SetShown(gateTipPanel, false);  // the opened gate sends no leave to hide it
  StartShow();
}

void UiManager::OnUnlockStation(StationMode, Station* station, bool enter) {
  SetOut(enter);
  SetShown(unlockStationPanel, enter);
  unlockingstation = station;
  if (!station) return;
  SetLabel(unlockStationPrice, std::to_string(station->unlockPrice));
  SetLabel(unclockStationTitle, station->unlockTitle);
  SetLabel(unlockStationDescription, station->unlockDesctiption);
  CanBuyOrNotWithGolds(unlockStationPanel.get(), unlockStationPrice.get(), station->unlockPrice);
}

// The station is forgotten once bought, so further presses can't buy it again.
void UiManager::OnUnlockStation() {
  Station* station = unlockingstation.get();
  if (!station || !currencyManager) return;
  const int price = station->unlockPrice;
  const int have = std::min(Save().GetGolds(), currencyManager->Golds());
  if (have < price) return Refuse(unlockStationPanel.get(), unlockStationPrice.get(), price - have);
  unlockingstation.reset();
  GameSounds::Play(sounds::Upgrade);
  Save().UnlockStation(station->mode);
  Save().SaveBoughtStation(engine().activeSceneName(), eng::ObjectPath(station->gameObject()));
  station->Unlock();
  currencyManager->UseGolds(price);
  SetShown(unlockStationPanel, false);
  SetOut(false);
  StartShow();
}

// ---- upgrades -----------------------------------------------------------------------------

// The button has checked the gold; it is checked again so no caller can buy on credit.
// A machine upgrade needs a machine at the current station: without one nothing is
// bought and nothing is paid, and neither is an upgrade at its top level.
const std::vector<eng::Ref<eng::GameObject>>* UiManager::Tokens() const {
  return goldTweens ? &goldTweens->tweens : nullptr;
}

// The character shows an upgrade at once: a bigger tank, a stronger tool.
void UiManager::FeedbackPlayer(void (PlayerSystem::Player::*feedback)()) {
  if (auto* character = gameObject().scene().FindObjectOfType<PlayerSystem::Player>()) (character->*feedback)();
}

void UiManager::OnBuy(int price, BuyButton* buyButton, ParameterMode upgradeMode) {
  if (!currencyManager || currencyManager->Golds() < price) return GameSounds::Play(sounds::Refused);
  IdleMachine* machine = currentStation ? currentStation->idleMachine.get() : nullptr;
  const bool machineUpgrade =
      upgradeMode == ParameterMode::MachineCapacity || upgradeMode == ParameterMode::MachineSpeed;
  if (machineUpgrade && !machine) return GameSounds::Play(sounds::Refused);
  const auto* parameter = gamesetting ? gamesetting->Parameter(upgradeMode) : nullptr;
  if (parameter && parameter->AtMaxLevel(Save())) return GameSounds::Play(sounds::Refused);
  currencyManager->UseGolds(price);
  GameSounds::Play(sounds::Upgrade);
  switch (upgradeMode) {
    case ParameterMode::Capacity:
      currencyManager->UpgradeCapacity();
      FeedbackPlayer(&PlayerSystem::Player::FeedbackCountainer);
      if (player) player->UpgradeCapacity();
      Save().Upgraded();
      break;
    case ParameterMode::ToolPower:
      currencyManager->UpgradeToolPower();
      FeedbackPlayer(&PlayerSystem::Player::FeedbackTool);
      Save().Upgraded();
      break;
    case ParameterMode::ToolRange:
      currencyManager->UpgradeToolRange();
      FeedbackPlayer(&PlayerSystem::Player::FeedbackTool);
      if (auto* cleaner = gameObject().scene().FindObjectOfType<DirtCleaner>()) cleaner->RePosBrushPoints();
      Save().Upgraded();
      break;
    case ParameterMode::MachineCapacity:
      machine->UpgradeCapacity();
      break;
    case ParameterMode::MachineSpeed:
      machine->UpgradeSpeed();
      break;
  }
  if (buyButton && parameter && parameter->AtMaxLevel(Save())) buyButton->ShowMaxMark();
  RefreshAllButtons();
  if (buyButton) buyButton->ShowInfos();
  StartShow();
}

void UiManager::RefreshAllButtons() {
  // Called for the recolouring alone; the answer is not used.
  for (BuyButton* button : gameObject().scene().FindObjectsOfType<BuyButton>()) button->CanBuy();
}

// ---- success, stars, level target ---------------------------------------------------------

void UiManager::Success() {
  const int level = Save().GetLevel();
  if (eng::RunningOnPhone(engine()))
    if (auto* analytics = Quillfern::Managers::AnalyticsManager::instance.get())
      analytics->SendLevelCompleteEvent(level);
  if (!levelFinished) ShowIslandResult();
  SetShown(success, true);
  SetOut(true);
}

int UiManager::StarsForTidied(int percent) { return std::clamp(percent, 0, 100) / 25; }

// "Island tidy!" only for an island tidied whole.
const char* UiManager::SuccessTitleKey(int stars) {
  if (stars >= 4) return "success.title";
  if (stars == 3) return "success.title.nearly";
  if (stars >= 1) return "success.title.partly";
  return "success.title.little";
}

// Counted once per visit, however often the success event comes.
void UiManager::ShowIslandResult() {
  levelFinished = true;
  const CurrencyManager* currency = currencyManager.get();
  const int percent = currency ? currency->LevelPresent100() : 0;
  const int earned = IslandGold();
  const int seconds = IslandSeconds();
  successStarCount = StarsForTidied(percent);
  for (size_t i = 0; i < successStars.size(); ++i)
    if (successStars[i]) successStars[i]->SetColor(static_cast<int>(i) < successStarCount ? kStarEarned : kStarMissed);
  SetLabel(successTitle, Phrase(engine(), SuccessTitleKey(successStarCount)));
  SetLabel(successTidied, Phrase(engine(), "success.tidied", {{"percent", percent}}));
  SetLabel(successGold, Phrase(engine(), "success.earned", {{"gold", earned}}));
  SetLabel(successTime, Phrase(engine(), "success.time", {{"minutes", seconds / 60}, {"seconds", seconds % 60}}));
  const auto* build = gameObject().scene().FindObjectOfType<CreateSystem::CreateManager>();
  Quillfern::Managers::LoadingManager::FinishLevel(engine(), {.islands = 1,
                                                              .litter = currency ? currency->Dirts() : 0,
                                                              .gold = earned,
                                                              .landmarks = build ? build->TotalComplete() : 0,
                                                              .seconds = seconds});
}

int UiManager::IslandSeconds() const { return secondsBefore + static_cast<int>(time().time - levelStartTime); }

int UiManager::IslandGold() const { return goldBefore + (currencyManager ? currencyManager->GoldsEarned() : 0); }

// Every few seconds, so a restart takes little of the island's time and gold with it.
eng::Routine UiManager::KeepIslandFigures() {
  while (!levelFinished) {
    co_await eng::WaitSeconds(kKeepFiguresEvery);
    if (!levelFinished) Save().SaveIslandFigures(engine().activeSceneName(), IslandSeconds(), IslandGold());
  }
}

void UiManager::ShowFinale() {
  const Quillfern::Utilities::SaveSystem::Totals totals = Save().GetTotals();
  const int minutes = totals.seconds / 60;
  SetLabel(finaleTotals, Phrase(engine(), "finale.islands", {{"count", totals.islands}}) + "\n" +
                             Phrase(engine(), "finale.litter", {{"count", totals.litter}}) + "\n" +
                             Phrase(engine(), "finale.gold", {{"count", totals.gold}}) + "\n" +
                             Phrase(engine(), "finale.landmarks", {{"count", totals.landmarks}}) + "\n" +
                             Phrase(engine(), "finale.time", {{"hours", minutes / 60}, {"minutes", minutes % 60}}));
  SetShown(finale, true);
}

// Seen once: a restart after this goes straight on with the level.
void UiManager::CloseFinale() {
  Save().SetFinaleShown();
  SetShown(finale, false);
}

// A finished count reads as done, in the gold of the stars: red would read as an error.
void UiManager::ReachetToLevelTarget(GateSystem*) {
  if (info) info->SetColor(kDone);
}

// Only a level with a build area has anything to fill the stars; the others keep
// showing their progress.
void UiManager::ExplodeTarget(GateSystem* gate) {
  // An opened gate's volume goes off without a leave, so its panel goes with it.
  if (gate && gate == currentGateStation.get()) {
    SetShown(gatePanel, false);
    SetShown(wayGatePanel, false);
    SetShown(gateTipPanel, false);
    currentGateStation.reset();
  }
  // The panel above is closed for either kind of gate; from here on only a target gate matters, as
  // it alone brings up the stars.
  if (!gate || !gate->targetMode) return;
  if (!gameObject().scene().FindObjectOfType<CreateSystem::CreateManager>()) return;
  SetShown(presentPanel, false);
  SetShown(starsPanel, true);
}

void UiManager::StarsPresentChanged(float present) {
  // The cast drops the fraction, so a star appears only once its whole quarter is done: 0.74 gives
  // two stars, 0.75 three and 1 all four.
  collectedStars = static_cast<int>(present * 4);
  // The second bound covers a HUD set up with fewer than four star objects.
  for (int i = 0; i < 4 && i < static_cast<int>(stars.size()); ++i) SetShown(stars[i], i < collectedStars);
  if (starsBar) starsBar->SetFillAmount(present);
}

// The tank counts as full once what it sucked in is on its way; the button shows full only
// while the pieces that landed fill it, as the number over the character does, so its
// colour means one thing: the tank is full.
void UiManager::CountainerFull(bool full) {
  if (fullRoutine) StopRoutine(fullRoutine);
  if (full)
    fullRoutine = StartRoutine(ShowFullAsLanded());
  else if (homeButtonAnimator)
    homeButtonAnimator->SetBool("Full", false);
}

eng::Routine UiManager::ShowFullAsLanded() {
  if (!player && homeButtonAnimator) homeButtonAnimator->SetBool("Full", true);  // nothing to wait for
  for (; player && homeButtonAnimator; co_await eng::NextFrame())
    homeButtonAnimator->SetBool("Full", player->GetTotalSeeds() >= player->Capacity());
}

// The event's arguments are ignored because Show reads the totals itself.
void UiManager::ChangeCurrency(GameplayMode, int) {
  if (currencyManager) StartShow();
}

// ---- buttons ------------------------------------------------------------------------------

void UiManager::OnClickHome() { StartRoutine(HomeRoutine()); }

// The player is moved while the screen is covered; without a fade image it just moves.
eng::Routine UiManager::HomeRoutine() {
  // Both ends of the fade keep the image's own colour and differ only in alpha.
  eng::Color startColour = loading ? loading->color : eng::Color::Black();
  startColour.a = 0;
  eng::Color endColour = startColour;
  endColour.a = 1;
  auto fade = [this](eng::Color from, eng::Color to, float t) {
    if (loading) loading->SetColor(eng::Lerp(from, to, t));
  };
  // At 5 per second the timer reaches 1 after 0.2 seconds, so the way out and the way back take
  // about a fifth of a second each.
  float timer = 0;
  while (timer < 1) {
    timer += time().deltaTime * 5;
    fade(startColour, endColour, timer);
    co_await eng::NextFrame();
  }
  if (player) player->ReturnToHome();
  timer = 0;
  do {
    timer += time().deltaTime * 5;
    fade(endColour, startColour, timer);
    co_await eng::NextFrame();
  } while (timer < 1);
}

eng::Routine UiManager::HandTurotialRoutine() {
  SetShown(handTutorial, false);
  // A player standing more than half a unit from this place after the five seconds never sees the
  // hand.
  startPos = player ? player->transform().position() : eng::Vec3(0);
  co_await eng::WaitSeconds(5);
  // A missing player counts as moved, which ends the loop below and hides the hand.
  auto moved = [this] { return !player || eng::Distance(startPos, player->transform().position()) > 0.5f; };
  while (!moved()) {
    SetShown(handTutorial, true);
    co_await eng::NextFrame();
  }
  SetShown(handTutorial, false);
}

void UiManager::OnOverUi() {
  // The earlier watch is stopped first, so that only one routine at a time owns the overUi flag.
  if (overUiRoutine) StopRoutine(overUiRoutine);
  overUiRoutine = StartRoutine(OverUiRoutine());
}

eng::Routine UiManager::OverUiRoutine() {
  // Stays set until the pointer is released, so a drag that began on the UI still counts as the
  // UI's after it has left the control.
  overUi = true;
  while (engine().pointer().held) co_await eng::NextFrame();
  overUi = false;
}

bool UiManager::OverUi() const {
  // Two sources answer: the flag raised by OnOverUi, and the UI system for presses that began on
  // one of its controls.
  if (overUi) return true;
  const auto* ui = engine().Get<eng::UiSystem>();
  return ui && ui->PressBeganOnControl();
}

void UiManager::OnClickVibrationToggle() {
  Save().ToggleVibration();
  OnHapticsChanged();
}

void UiManager::OnHapticsChanged() {
  ToggleVibration();
  if (auto* gate = Quillfern::Managers::Vibration::instance.get()) gate->ToggleVibration();
}

// Changes no setting and only matches the icon to the saved switch, which is why Start can call it
// too.
void UiManager::ToggleVibration() {
  // Sprite 0 is for vibration on and sprite 1 for off; when the list is too short the icon stays
  // as it is.
  const size_t index = Save().VibrationEnabled() ? 0 : 1;
  if (vibrationButton && index < vibrationSprites.size()) vibrationButton->SetSprite(vibrationSprites[index]);
}

void UiManager::OnClickFakeMoney() {
  if (!currencyManager) return;
  for (int i = 0; i < 100; ++i) {
    currencyManager->AddGold();
    // Moving the target here leaves a Show that reads it later no difference to find, so no coins
    // fly for this gold and the number simply counts up.
    currentGold = currencyManager->Golds();
  }
}

void UiManager::ToNextLevel() {
  // Only the first press gets through; another one while the level is being left would call
  // NextScene again.
  if (leavingLevel) return;
  leavingLevel = true;
  Quillfern::Managers::LoadingManager::NextScene(engine());
}

void UiManager::RetryLevel() { Quillfern::Managers::LoadingManager::Retry(engine()); }

namespace {

bool UnderPool(const eng::GameObject& o) {
  for (const eng::Transform* t = &o.transform(); t; t = t->parent())
    if (t->gameObject().GetComponent<PoolTweens>()) return true;
  return false;
}

void AddCovers(const eng::GameObject& root, float screenArea, std::vector<eng::UiRect>& out) {
  for (const eng::Graphic* g : root.GetComponentsInChildren<eng::Graphic>()) {
    if (!g->enabled() || g->color.a <= 0.05f) continue;
    if (const auto* text = dynamic_cast<const eng::Text*>(g); text && text->text.empty()) continue;
    const auto* rect = g->gameObject().GetComponent<eng::RectTransform>();
    if (!rect || UnderPool(g->gameObject())) continue;
    const eng::UiRect r = rect->pixelRect();
    const float area = (r.max.x - r.min.x) * (r.max.y - r.min.y);
    if (area > 0 && area <= 0.5f * screenArea) out.push_back(r);
  }
}

}  // namespace

const std::vector<eng::UiRect>& UiManager::CoverRects() {
  if (coverFrame_ == engine().time().frameCount) return coverRects_;
  coverFrame_ = engine().time().frameCount;
  coverRects_.clear();
  const float area = static_cast<float>(engine().screen().width) * static_cast<float>(engine().screen().height);
  AddCovers(gameObject(), area, coverRects_);
  for (const TutorialSystem::TutorialManager* hints :
       gameObject().scene().FindObjectsOfType<TutorialSystem::TutorialManager>())
    AddCovers(hints->gameObject(), area, coverRects_);
  return coverRects_;
}

}  // namespace game
