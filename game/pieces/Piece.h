// One collectible lying in the level: litter to vacuum, a seed spot, a pushable object
// or a stain. It holds its kind and level and plays its small reactions: the squash
// under the character's foot, the jitter while the vacuum pulls, the ease back when
// released, the push, and the fade.
//
// A level holds thousands of these, so a piece does no per-frame work of its own: every
// reaction is a routine that runs only while it plays.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "game/core/GameTypes.h"
#include "game/pieces/PieceGrid.h"

namespace eng {
class MeshRenderer;
class SpriteRenderer;
class Material;
class Rigidbody;
class BoxCollider;
}  // namespace eng

namespace game {

class Spawner;

class Piece : public eng::Component {
 public:
  static void Fields(eng::FieldList<Piece>& f);

  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  GameplayMode Mode() const { return mode; }
  bool PlantGrowMode() const { return plantGrowMode; }
  bool Interactable() const { return interactable; }
  bool FadeMode() const { return fadeMode; }
  int Level() const { return level; }
  bool Optional() const { return optional; }
  const eng::Curve& GrowthBoing() const { return growthBoing; }
  Spawner* GetSpawner() const;

  bool CanCollect() const { return !collected; }
  // Squashed and not yet recovering: the next SetEndBoing starts the recovery.
  bool Squashed() const { return interacted; }
  // Pushable pieces carry a rigid body and move on their own.
  bool HasBody() const { return rb != nullptr; }
  // The spawner's grid keeps its bookkeeping here.
  PieceGridSlot& GridSlot() { return gridSlot; }
  // A piece no stronger than the tool goes at once; a stronger one after the vacuum
  // has pulled at it for the difference in seconds.
  bool ReadyToCollect(float toolLevel) const { return grabTimer + toolLevel >= static_cast<float>(level); }

  // Called once when the piece is placed; no spawner makes it optional.
  void Init(Spawner* spawner, int level);
  void Copy(const Piece& same);
  void Collected() { collected = true; }

  void SetBoing();
  void SetEndBoing();
  void TryToCollect(eng::Vec3 pos);
  void Release();
  void Push(eng::Vec3 source, float maxPower);
  void DisableRigidbody();
  void Fade();

 private:
  eng::Routine BoingRoutine();
  eng::Routine Jittering(eng::Vec3 pos);
  eng::Routine ResetJittering();
  eng::Routine FadeRoutine();
  eng::Material* MyMaterial();
  void SetBaseColor(const eng::Color& c);
  void FreezeBody();
  void FreeBody();
  void MovedTo(eng::Vec3 position, eng::Quat rotation);

  // Level data, on the template.
  GameplayMode mode = GameplayMode::Vacume;
  bool plantGrowMode = false;
  bool interactable = false;
  bool fadeMode = false;
  eng::Ref<eng::MeshRenderer> m_renderer;
  eng::Ref<eng::SpriteRenderer> m_spriiteRenderer;
  eng::Color interactColor;
  eng::Curve growthBoing;
  eng::Vec3 pressedScale{1, 0.3f, 1};

  // Running state.
  eng::RoutineHandle JitterRoutine;
  eng::RoutineHandle ResetJitteringRoutine;
  eng::RoutineHandle boing;
  eng::Color normalColor;
  eng::Material* myMat = nullptr;
  bool jittering = false;
  bool resetJittering = false;
  bool interacted = false;
  bool boinged = false;
  bool collected = false;
  bool optional = false;
  int level = 0;
  float grabTimer = 0;
  eng::Vec3 startPosition{0};
  eng::Quat startRotation{1, 0, 0, 0};
  eng::Rigidbody* rb = nullptr;  // added by Init on this object, so they live as long as it
  eng::BoxCollider* col = nullptr;
  eng::Ref<Spawner> spawner;
  PieceGridSlot gridSlot;
};

}  // namespace game
