/*
 * Reads one upgrade parameter from the settings and the save, writes it to the card and colours
 * the price against the gold. A refresh runs as a coroutine at the end of the frame; the first to
 * succeed lowers oneTimeSetting, which until then holds back the recolouring in Update. CanBuy
 * both tests the gold and repaints the price, so the refresh, Update and a press all go through
 * it. A press passes the price and mode to UiManager, then repaints one frame later.
 */
#include "game/ui/BuyButton.h"

#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettings.h"
#include "game/core/Phrase.h"
#include "game/feedback/Refusal.h"
#include "game/frame/CurrencyManager.h"
#include "game/frame/GameManager.h"
#include "game/ui/UiManager.h"

namespace game {

using Quillfern::Managers::GameManager;
using Quillfern::Utilities::SaveSystem;

namespace {
void SetLabel(const eng::Ref<eng::Text>& label, const std::string& text) {
  if (label) label->SetText(text);
}
}  // namespace

void BuyButton::Fields(eng::FieldList<BuyButton>& f) {
  TIDY_FIELD(f, upgradeMode);
  TIDY_FIELD(f, price);
  TIDY_FIELD(f, amount);
  TIDY_FIELD(f, priceText);
  TIDY_FIELD(f, levelText);
  TIDY_FIELD(f, amountText);
  TIDY_FIELD(f, nameText);
  TIDY_FIELD(f, button);
  TIDY_FIELD(f, disableColor);
  TIDY_FIELD(f, maxMark);
}

void BuyButton::Methods(eng::MethodList<BuyButton>& m) {
  // RefreshTexts is a second name for ShowInfos, so either binding starts the same refresh.
  m("OnClick", &BuyButton::OnClick)("OnOver", &BuyButton::OnOver)("ShowInfos", &BuyButton::ShowInfos)(
      "RefreshTexts", &BuyButton::ShowInfos);
}

void BuyButton::Awake() {
  if (button) button->gameObject().SetActive(true);
  if (maxMark) maxMark->SetActive(false);
}

void BuyButton::OnEnable() { StartRoutine(GetSettings()); }

void BuyButton::Start() {
  if (GameManager* manager = GameManager::instance.get()) gameSettings = manager->gameSettings;
}

// Gold changes by many paths (sales, machines, robots, gates), none of which refreshes the
// panel: the price is recoloured whenever the whole gold differs from what it showed.
void BuyButton::Update() {
  // CanBuy stores the gold it painted for, so a change from 120 to 130 costs one repaint and the
  // following frames none.
  if (!oneTimeSetting && currencyManager && currencyManager->Golds() != colouredForGolds) CanBuy();
}

const Quillfern::Utilities::Parameters* BuyButton::Parameter() const {
  // A panel shown mid-frame refreshes before this button's Start: fall back on the manager.
  const auto* settings = gameSettings            ? gameSettings.get()
                         : GameManager::instance ? GameManager::instance->GameSettings()
                                                 : nullptr;
  return settings ? settings->Parameter(upgradeMode) : nullptr;
}

void BuyButton::FindPartners() {
  uiManager = gameObject().scene().FindObjectOfType<UiManager>();
  currencyManager = gameObject().scene().FindObjectOfType<CurrencyManager>();
}

void BuyButton::ShowInfos() { StartRoutine(GetSettings()); }

eng::Routine BuyButton::GetSettings() {
  // The save is read after this wait, so a level written earlier in the same frame is already
  // counted.
  co_await eng::EndOfFrame();
  if (oneTimeSetting) FindPartners();
  const auto* p = Parameter();
  // With no settings or no such parameter the card keeps its old texts, and oneTimeSetting stays
  // true so the next refresh looks for the partners again.
  if (!p) co_return;
  const SaveSystem save(engine());
  price = p->Price(save);
  int level = p->Amount(save);
  int next = p->NextAmountStep(save);
  switch (upgradeMode) {
    case ParameterMode::ToolRange:
      // Shown in hundredths with the rest cut off: 1.25 reads as 125, 0.999 as 99.
      level = Convert(p->AmountFloat(save), 100);
      next = Convert(p->NextAmountStepFloat(save), 100);
      break;
    case ParameterMode::MachineSpeed:
      // Shown in thousandths; a step of -0.25 becomes -250 and loses its sign, so the label reads
      // 250.
      level = Convert(p->AmountFloatNegative(save), 1000);
      next = std::abs(Convert(p->NextAmountStepFloat(save), 1000));
      break;
    case ParameterMode::ToolPower:
      // Shown one higher than stored, so a saved 0 reads as 1, as PlayerUpgradeUi shows it too;
      // the step needs no such shift.
      level += 1;
      break;
    default:
      break;
  }
  amount = static_cast<float>(level);
  oneTimeSetting = false;
  SetLabel(amountText, Phrase(engine(), "number.plus", {{"amount", next}}));
  SetLabel(levelText, std::to_string(level));
  SetLabel(nameText, p->Name());
  SetLabel(priceText, std::to_string(price));
  if (maxMark) maxMark->SetActive(false);  // another machine's card may have shown it
  // Must come last: at the top level it replaces the price and amount texts just written and turns
  // the max mark back on.
  CanBuy();
}

bool BuyButton::AtMaxLevel() const {
  const auto* p = Parameter();
  return p && p->AtMaxLevel(SaveSystem(engine()));
}

// The card stays pressable, so a press still answers with the refused sound.
void BuyButton::ShowMaxMark() {
  if (maxMark) maxMark->SetActive(true);
  SetLabel(priceText, Phrase(engine(), "upgrade.max"));
  SetLabel(amountText, "");
  // A price that was too dear may have left its colour and strike on this text; both are cleared
  // for the max wording.
  if (priceText) {
    priceText->SetColor(UiManager::kBlack);
    priceText->SetStrikethrough(false);
  }
}

bool BuyButton::CanBuy() {
  const int golds = currencyManager ? currencyManager->Golds() : 0;
  // Stored before the top-level return, or Update would repaint a maxed card every frame.
  colouredForGolds = golds;
  if (AtMaxLevel()) {
    ShowMaxMark();
    return false;
  }
  // Gold equal to the price is enough: at a price of 50, 50 buys and 49 is short.
  const bool short_ = golds < price;
  if (priceText) {
    priceText->SetColor(short_ ? disableColor : UiManager::kBlack);
    priceText->SetStrikethrough(short_);
  }
  return !short_;
}

// The price is read again first: a second press in the frame of a purchase, before the
// refresh, pays the new level's price, not the old one.
void BuyButton::OnClick() {
  // A press can come before the first refresh has run, when neither partner is known yet.
  if (oneTimeSetting) FindPartners();
  if (const auto* p = Parameter()) price = p->Price(SaveSystem(engine()));
  const bool canBuy = CanBuy();
  if (!uiManager) return;
  if (!canBuy) {
    // The gold still missing, 20 for a price of 50 with 30 in hand; at the top level no sum would
    // help, so it is 0.
    const int short_ = AtMaxLevel() ? 0 : price - (currencyManager ? currencyManager->Golds() : 0);
    Refusal::On(gameObject()).Refuse(priceText.get(), short_);
    return;
  }
  uiManager->OnBuy(price, this, upgradeMode);
  StartRoutine(PriceChange());
}

// Repaints at the end of the following frame from the stored price; rereading the price is left to
// GetSettings or the next press.
eng::Routine BuyButton::PriceChange() {
  co_await eng::EndOfFrame();
  co_await eng::NextFrame();
  co_await eng::EndOfFrame();
  CanBuy();
}

void BuyButton::OnOver() {
  if (oneTimeSetting) FindPartners();
  if (uiManager) uiManager->OnOverUi();
}

}  // namespace game
