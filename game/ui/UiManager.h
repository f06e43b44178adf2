// The HUD of a level: the gold, trash and brick counters with their count-up and
// flying tokens, the level title and progress, the build stars, and the panels that
// open where the player stands (upgrades, idle machine, a locked station, gates) and
// at the end of the level. It carries out the purchases made on those panels, always
// through the currency manager, and tells the joystick when a press belongs to the
// interface.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/ui/UiGeometry.h"
#include "game/core/GameTypes.h"
#include "game/core/SaveSystem.h"
#include "game/frame/CurrencyManager.h"
#include "game/frame/Joystick.h"
#include "game/services/GameSounds.h"

namespace eng {
class Animator;
class Camera;
class Image;
class Text;
}  // namespace eng
namespace PlayerSystem {
class Player;
}
namespace Quillfern::Utilities {
struct GameSettings;
}

namespace game {

class BuyButton;
class CurrencyManager;
class GateSystem;
class PoolTweens;
class Station;

class UiManager : public eng::Component,
                  public CurrencyView,
                  public Quillfern::Utilities::JoystickCover,
                  public CoinTokens {
 public:
  // Colours of the price labels.
  static constexpr eng::Color kBlack{0, 0, 0, 1};
  static constexpr eng::Color kWhite{1, 1, 1, 1};
  static constexpr eng::Color kGray{0.5f, 0.5f, 0.5f, 1};
  static constexpr eng::Color kDone{1, 0.824f, 0.290f, 1};  // #ffd24a, a finished count
  // A price out of reach, as on the upgrade cards, and a pay button ready or out of reach.
  static constexpr eng::Color kShortPrice{0.702f, 0.149f, 0.118f, 1};   // #b3261e
  static constexpr eng::Color kButtonReady{0.263f, 0.627f, 0.278f, 1};  // #43a047
  static constexpr eng::Color kButtonShort{0.420f, 0.392f, 0.439f, 1};  // #6b6470

  // Counters start to follow a change in the next frame and count any difference in a
  // quarter of a second.
  static constexpr float kCatchUpSeconds = 0.25f;

  eng::Ref<eng::Image> vibrationButton;
  std::vector<std::string> vibrationSprites;  // 0 while vibration is on, 1 while off
  eng::Ref<eng::Text> info;
  eng::Ref<eng::Text> goldsText;
  eng::Ref<eng::Text> trashesText;
  eng::Ref<eng::Text> bricksText;
  eng::Ref<eng::Text> gatePrice;
  eng::Ref<eng::Text> wayGatePrice;
  eng::Ref<eng::Text> unlockStationPrice;
  eng::Ref<eng::Text> unclockStationTitle;
  eng::Ref<eng::Text> unlockStationDescription;
  eng::Ref<eng::Text> levelText;
  eng::Ref<eng::Image> needBar;
  eng::Ref<eng::Image> loading;  // full-screen fade of the home action
  eng::Ref<eng::Image> starsBar;
  eng::Ref<eng::GameObject> success;
  eng::Ref<eng::GameObject> uiPanel;  // may be absent
  eng::Ref<eng::GameObject> homeButton;
  eng::Ref<eng::GameObject> idlePanel;  // may be absent
  eng::Ref<eng::GameObject> gatePanel;
  eng::Ref<eng::GameObject> wayGatePanel;
  eng::Ref<eng::GameObject> unlockStationPanel;
  eng::Ref<eng::GameObject> handTutorial;
  eng::Ref<eng::GameObject> presentPanel;
  eng::Ref<eng::GameObject> starsPanel;
  eng::Ref<eng::GameObject> presentHolder;  // hidden in the first level only
  eng::Ref<eng::GameObject> gateTipPanel;
  std::vector<eng::Ref<eng::GameObject>> stars;  // elements 0 to 3 are used
  eng::Ref<PoolTweens> goldTweens;
  eng::Ref<PoolTweens> starTweens;  // trash tokens
  eng::Ref<PoolTweens> brrickTweens;
  eng::Ref<eng::Animator> homeButtonAnimator;  // "Full"
  eng::Ref<eng::Animator> guiAnim;             // "Out"
  // The success panel's figures of the island and its stars, earned by the share tidied.
  eng::Ref<eng::Text> successTitle;
  eng::Ref<eng::Text> successTidied;
  eng::Ref<eng::Text> successGold;
  eng::Ref<eng::Text> successTime;
  std::vector<eng::Ref<eng::Image>> successStars;
  // The finale, shown once when the first level after the whole list starts.
  eng::Ref<eng::GameObject> finale;
  eng::Ref<eng::Text> finaleTotals;
  bool overUi = false;  // raised by an upgrade button's press until it ends

  static void Fields(eng::FieldList<UiManager>& f);
  static void Methods(eng::MethodList<UiManager>& m);

  void Start() override;
  void Update() override;
  // The texts made with numbers, again in the language just chosen.
  void RefreshTexts();

  // True while a press that began on the interface is held: the joystick stands aside.
  bool OverUi() const override;
  Station* CurrentStation() const { return currentStation.get(); }

  // Counter refreshes, asked for by the currency manager and the robots.
  void ShowGolds() override { StartShow(); }
  void ShowCurrency() override { StartShow(); }
  void ShowProgress() override;
  // The gold tokens flying to the counter, for the coins' clinks.
  const std::vector<eng::Ref<eng::GameObject>>* Tokens() const override;
  void ShowUpgradePanel(bool show);
  void ShowIdlePanel(bool show);

  // Purchases and buttons.
  void OnBuy(int price, BuyButton* buyButton, ParameterMode upgradeMode);
  void OnOverUi();
  void OnUnlockStation();
  void OnClickPayGate();
  void OnClickHome();
  void OnClickVibrationToggle();
  // The saved haptics strength changed elsewhere (the settings panel): the icon and the
  // haptics gate follow it.
  void OnHapticsChanged();
  void OnClickFakeMoney();
  void ToNextLevel();
  void RetryLevel();
  void CloseFinale();

  // Stars of the success panel for the percentage of the island tidied: one per quarter.
  static int StarsForTidied(int percent);
  // The success title for those stars: a string table key.
  static const char* SuccessTitleKey(int stars);
  static constexpr eng::Color kStarEarned{1, 1, 1, 1};
  static constexpr eng::Color kStarMissed{0.25f, 0.25f, 0.3f, 0.35f};
  static constexpr float kKeepFiguresEvery = 5;  // seconds between saves of the island's figures

  // Event handlers.
  void ChangeCurrency(GameplayMode mode, int amount);
  void UpgradeStation(eng::Vec3 position, bool enter, Station* station);
  void OnGateSystemEnter(bool enter, GateSystem* gate);
  void Success();
  void ReachetToLevelTarget(GateSystem* gate);
  void ExplodeTarget(GateSystem* gate);
  void OnUnlockStation(StationMode mode, Station* station, bool enter);
  void CountainerFull(bool full);
  void StarsPresentChanged(float present);

  // What the counters show and count towards, and the stars earned.
  int GoldCounter() const { return goldCounter; }
  int CurrentGold() const { return currentGold; }
  int TrashesCounter() const { return trashesCounter; }
  int CurrentTrashes() const { return currentTrashes; }
  int BrickCounter() const { return brickCounter; }
  int CurrentBricks() const { return currentBricks; }
  int CollectedStars() const { return collectedStars; }
  int SuccessStars() const { return successStarCount; }
  GateSystem* CurrentGateStation() const { return currentGateStation.get(); }

  // Where the HUD covers the world on screen this frame, in pixels: its bars, buttons and
  // open panels and the level's hint cards on show, not full-screen layers or the
  // flying tokens. Gathered once a frame.
  const std::vector<eng::UiRect>& CoverRects();
  Station* UnlockingStation() const { return unlockingstation.get(); }

 private:
  void ShowLevelName();
  std::vector<eng::UiRect> coverRects_;
  int64_t coverFrame_ = -1;

  void StartShow();
  void FeedbackPlayer(void (PlayerSystem::Player::*feedback)());
  eng::Routine Show();
  eng::Routine GoldTextRoutine();
  eng::Routine HandTurotialRoutine();
  eng::Routine HomeRoutine();
  eng::Routine ShowFullAsLanded();
  eng::Routine OverUiRoutine();

  // One counter of Show: tokens for a gain, the new target and the step that reaches it
  // in kCatchUpSeconds.
  eng::Routine FollowCounter(int (CurrencyManager::*read)() const, const int& shown, int& target, int& step,
                             CollectedMode mode);
  void ShowCollectTween(int count, CollectedMode mode);
  eng::Vec2 ContainerOnScreen() const;

  int GatePrice(const GateSystem& gate) const;
  void ShowGatePrice(const GateSystem& gate);
  void ShowPayable(eng::GameObject* panel, eng::Text* priceText, bool short_);
  void CanBuyOrNotWithGolds(eng::GameObject* panel, eng::Text* priceText, int price);
  void CanBuyOrNotWithTrashes(eng::GameObject* panel, eng::Text* priceText, int price);
  void Refuse(eng::GameObject* panel, eng::Text* priceLabel, int missing);
  void ToggleVibration();
  void ShowIslandResult();
  // The island's time and gold so far, this visit's added to those before a restart.
  int IslandSeconds() const;
  int IslandGold() const;
  eng::Routine KeepIslandFigures();
  void ShowFinale();
  void SetOut(bool out);
  void SubscribeHandlers();
  void RefreshAllButtons();
  Quillfern::Utilities::SaveSystem Save() const;

  eng::Ref<PlayerSystem::Player> player;
  eng::Ref<eng::Camera> cam;
  eng::Ref<Station> currentStation;
  int collectedStars = 0;
  eng::Ref<Station> unlockingstation;
  eng::Ref<CurrencyManager> currencyManager;
  eng::Ref<GateSystem> currentGateStation;
  eng::RoutineHandle overUiRoutine;
  eng::RoutineHandle fullRoutine;
  std::shared_ptr<Quillfern::Utilities::GameSettings> gamesetting;
  int goldCounter = 0;
  int currentGold = 0;
  int trashesCounter = 0;
  int currentTrashes = 0;
  int brickCounter = 0;
  int currentBricks = 0;
  int goldStep = 1;  // units per frame of each count-up
  int trashesStep = 1;
  int brickStep = 1;
  eng::Vec3 startPos{0};
  // Set by the first Continue: more presses before the next level loads (a second
  // finger, a double tap, a scripted storm) must not skip levels.
  bool leavingLevel = false;
  double levelStartTime = 0;
  int secondsBefore = 0, goldBefore = 0;  // on this island before a restart
  bool levelFinished = false;             // the island's figures were counted
  int successStarCount = 0;
};

}  // namespace game
