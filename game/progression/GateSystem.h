// A gate barring the way on to the next part of a level.
//
// Its mode flags, set in the level, decide what opens it; they are independent and a
// gate may carry several:
//   none        a way gate: opens only when paid for at the HUD (trashes)
//   starMode    announces its target once `price` items have been picked up
//   targetMode  its label follows the level's progress; the currency manager announces it
//   endMode     its label follows the build zones' completion; announces it at 100%
// An announcement (ReachedToTargetLevel) makes the camera fly to the gate and raise
// ExplodeTarget, which explodes it. Paying at the HUD explodes it directly (Explode).
//
// Opening is an explosion: the intact model gives way to loose debris thrown forward by
// physics, the colliders in `colliders` switch off, the effect plays, the camera shakes
// and the floating label spins up into the air and vanishes. There is no way back.
//
// The gate's trigger volume, tagged "Gate", sits on the gate's own object so contact
// handling finds the gate from it. Put it in `colliders` too, so an open gate stops
// offering itself for payment.
//
// The prefabs in prefabs/gates face the way on along +z: the debris flies that way and
// the volume reaches out toward -z, where the player comes from.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "game/core/GameTypes.h"
#include "game/frame/GameManager.h"

namespace eng {
class Collider;
class ParticleSystem;
class Rigidbody;
class TextLabel;
}  // namespace eng

namespace game {

class CurrencyManager;

class GateSystem : public eng::Component, public Quillfern::Managers::LevelGate {
 public:
  // Level data.
  bool firstGates = false;             // one of the level's first gates: the level's target refers to it
  bool endMode = false;                // opens when the build zones are complete
  bool targetMode = false;             // opens when the level's target is reached
  bool starMode = false;               // opens after `price` items have been picked up
  bool createMode = false;             // the opening is recorded in the save data
  int price = 300;                     // trashes for a way gate (golds for a target gate), items for a star gate
  eng::Ref<eng::GameObject> tipPanel;  // its position at height 0 is the gate's centre
  eng::Ref<eng::TextLabel> priceText;
  eng::Ref<eng::TextLabel> tipText;
  eng::Ref<eng::GameObject> explodeObjects;  // parent of the debris; inactive until the explosion
  eng::Ref<eng::GameObject> normalObjects;   // the intact gate
  eng::Ref<eng::GameObject> starIcon;        // on every gate but a target gate
  eng::Ref<eng::GameObject> coinIcon;        // decoration only
  eng::Ref<eng::GameObject> lockIcon;        // on a target gate
  eng::Ref<eng::GameObject> ArrowIcon;       // a target gate leaves it behind, shown, when it opens
  eng::Ref<eng::Transform> lable;            // the floating label that flies off at the explosion
  eng::Ref<eng::ParticleSystem> effect;
  std::vector<eng::Ref<eng::Collider>> colliders;        // switched off at the explosion
  eng::Curve tipCurve = eng::Curve::Linear(0, 0, 1, 1);  // tip panel scale over its opening
  float tipShowRange = 10;                               // how near the player must be to see the tip

  // State.
  bool exploded = false;
  int collectedTrahses = 0;  // items a star gate has counted
  bool oneTimeShow = false;  // the tip panel is shown (or opening)
  bool oneTimeEndGateOpened = false;
  bool oneTimeStarGateOpened = false;  // a star gate announces its target once
  bool playerNear = false;             // closed, and the player within tipShowRange (checked each second)
  bool playerAtPanel = false;          // the player stands in the volume: the HUD's panel speaks for the gate
  std::string saveName;                // the level's scene name

  static void Fields(eng::FieldList<GateSystem>& f);

  void Awake() override;
  void Start() override;

  int Price() const { return price; }
  bool FirstGates() const { return firstGates; }
  bool TargetMode() const override { return targetMode; }
  bool EndMode() const override { return endMode; }
  bool StarMode() const { return starMode; }
  bool Exploded() const { return exploded; }
  bool PlayerNear() const { return playerNear && !exploded; }

  // Sets the price and shows it on the label.
  void SetPrice(int newPrice);
  // Opens the gate when given this very gate and it is still closed; otherwise nothing.
  void Explode(GateSystem* gate);
  // Paid for at the HUD: opens it, and it stays open when the island is started again
  // before it is finished, so the price is never asked twice.
  void OpenPaid();

  // Event handlers.
  void StarPresentChanged(float present);
  void ChangeCurrency(GameplayMode mode, int amount);
  void ItemCollected(CollectedMode mode);
  void GateSystemEnter(bool enter, GateSystem* gate);

 private:
  eng::Vec3 Center() const;
  void SetPriceText(const std::string& text);
  void ShowTipText();
  void SubscribeHandlers();
  void GatherRigidbodies();
  void Scatter();
  void OpenAsPaidBefore();
  eng::Routine AnnounceOpenedBefore();
  std::string PaidName() const;
  eng::Routine ShowHide();
  eng::Routine Show(bool show);
  eng::Routine HideLable();

  std::vector<eng::Ref<eng::Rigidbody>> rigidbodies;
  eng::Ref<CurrencyManager> currencyManager;
  eng::Ref<eng::Transform> player;
  eng::Vec3 tipSize{1};
};

}  // namespace game
