// One upgrade on the upgrade or idle-machine panel: the parameter's name, its current
// value, the gain of the next purchase and the price, read from the settings asset at
// every refresh. The price is struck through while the gold falls short, and follows the
// gold as it comes and goes while the panel is open; a press asks the HUD to carry out
// the purchase. At the parameter's top level the card shows its max mark and "Max" for
// the price, and a press is refused like one short of gold.
#pragma once
#include <memory>

#include "engine/core/Reflect.h"
#include "game/core/GameTypes.h"

namespace eng {
class Button;
class Text;
}  // namespace eng
namespace Quillfern::Utilities {
struct GameSettings;
struct Parameters;
}  // namespace Quillfern::Utilities

namespace game {

class CurrencyManager;
class UiManager;

class BuyButton : public eng::Component {
 public:
  ParameterMode upgradeMode = ParameterMode::Capacity;
  int price = 50;
  float amount = 100;
  eng::Ref<eng::Text> priceText;
  eng::Ref<eng::Text> levelText;
  eng::Ref<eng::Text> amountText;
  eng::Ref<eng::Text> nameText;
  eng::Ref<eng::Button> button;
  eng::Color disableColor{1, 0, 0, 1};
  eng::Ref<eng::GameObject> maxMark;

  static void Fields(eng::FieldList<BuyButton>& f);
  static void Methods(eng::MethodList<BuyButton>& m);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

  // Whether the gold covers the price and the top level is not reached; recolours the
  // price either way.
  bool CanBuy();
  void OnClick();
  void OnOver();
  void ShowInfos();
  void ShowMaxMark();
  bool AtMaxLevel() const;
  static int Convert(float value, int power) { return static_cast<int>(value * static_cast<float>(power)); }

 private:
  eng::Routine GetSettings();
  eng::Routine PriceChange();
  const Quillfern::Utilities::Parameters* Parameter() const;
  void FindPartners();

  std::shared_ptr<Quillfern::Utilities::GameSettings> gameSettings;
  eng::Ref<UiManager> uiManager;
  eng::Ref<CurrencyManager> currencyManager;
  bool oneTimeSetting = true;
  int colouredForGolds = -1;  // the gold the price was last coloured for
};

}  // namespace game
