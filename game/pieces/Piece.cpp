/*
 * Plays a piece's reactions as routines: squash recovery, vacuum jitter, ease back and fade. The
 * vacuum drives TryToCollect while it pulls and Release when it lets go; each stops the other's
 * routine, so the two never fight over the transform. The flags jittering, resetJittering and
 * boinged keep a routine from being started twice, and whoever stops a routine early must clear
 * its flag. Moves made by these routines go through MovedTo, which keeps the spawner informed.
 */
#include "game/pieces/Piece.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/pieces/Spawner.h"

namespace game {

using eng::Color;
using eng::NextFrame;
using eng::Quat;
using eng::Routine;
using eng::Vec3;

namespace {
constexpr const char* kBaseColor = "_BaseColor";
constexpr float kJitterSpeed = 15;
constexpr float kResetSpeed = 10;
constexpr float kFadeSpeed = 5;
constexpr float kFreezeDistance = 1.5f;
}  // namespace

void Piece::Fields(eng::FieldList<Piece>& f) {
  TIDY_FIELD(f, mode);
  TIDY_FIELD(f, plantGrowMode);
  TIDY_FIELD(f, interactable);
  TIDY_FIELD(f, fadeMode);
  TIDY_FIELD(f, m_renderer);
  TIDY_FIELD(f, m_spriiteRenderer);
  TIDY_FIELD(f, interactColor);
  TIDY_FIELD(f, growthBoing);
  TIDY_FIELD(f, pressedScale);
}

// Remembers the untinted colour, to which BoingRoutine fades back after a squash.
void Piece::Start() {
  if (eng::Material* m = MyMaterial()) normalColor = m->GetColor(kBaseColor);
}

void Piece::OnDisable() {
  // The engine ends every routine here; the flags say which ones run.
  jittering = resetJittering = boinged = false;
  JitterRoutine = ResetJitteringRoutine = boing = {};
}

void Piece::OnDestroy() {
  if (Spawner* s = spawner.get()) s->Take(*this);
}

Spawner* Piece::GetSpawner() const { return spawner.get(); }

void Piece::Init(Spawner* owner, int pieceLevel) {
  spawner = owner;
  optional = !owner || owner->Optional();
  collected = false;
  if (mode == GameplayMode::Push && !rb) {
    rb = gameObject().AddComponent<eng::Rigidbody>();
    col = gameObject().AddComponent<eng::BoxCollider>();
  }
  level = pieceLevel;
  // Multiplies the scale the piece already has: level 0 halves it, level 1 keeps it and level 3
  // doubles it. A second Init would scale it again.
  transform().SetLocalScale(transform().localScale() * (static_cast<float>(level + 1) * 0.5f));
  // The pose at this moment is where ResetJittering returns the piece, so it must be placed before
  // Init.
  startRotation = transform().rotation();
  startPosition = transform().position();
}

// Takes over the kind, level and optional flag only; scale, pose and spawner stay this piece's
// own.
void Piece::Copy(const Piece& same) {
  mode = same.mode;
  level = same.level;
  optional = same.optional;
}

// ---- squash ---------------------------------------------------------------------------

void Piece::SetBoing() {
  interacted = true;
  SetBaseColor(interactColor);
  transform().SetLocalScale(pressedScale);
}

void Piece::SetEndBoing() {
  // A piece pressed again during its recovery keeps interacted set, so a later call can start the
  // next recovery.
  if (boinged || !interacted) return;
  interacted = false;
  StopRoutine(boing);
  if (gameObject().activeInHierarchy()) boing = StartRoutine(BoingRoutine());
}

Routine Piece::BoingRoutine() {
  boinged = true;
  // A random speed keeps neighbours from recovering in step. With k = 0.5 the whole recovery takes
  // 2 seconds; the scale reaches full size at t = 1/3, after about 0.67 seconds, and the turn has
  // blended in at t = 1/8, after 0.25.
  float k = random().Range(0.3f, 1.0f);
  float heading = random().Range(0.0f, 360.0f);
  float t = 0;
  while (t < 1) {
    t += time().deltaTime * k;
    SetBaseColor(eng::Lerp(interactColor, normalColor, t));
    transform().SetLocalScale(eng::Lerp(pressedScale, eng::vec3::One, t * 3));
    transform().SetRotation(eng::Slerp(eng::Identity(), eng::Euler(growthBoing.Evaluate(t), heading, 0), t * 8));
    co_await NextFrame();
  }
  boinged = false;
}

// ---- vacuum pull ----------------------------------------------------------------------

void Piece::TryToCollect(Vec3 pos) {
  StopRoutine(ResetJitteringRoutine);
  if (gameObject().activeInHierarchy() && !jittering) JitterRoutine = StartRoutine(Jittering(pos));
  // Counts the seconds of pulling for ReadyToCollect: a level 3 piece under a level 1 tool needs
  // 2.
  grabTimer += time().deltaTime;
  // The ease back stopped above cannot clear its own flag; left set, it would keep the next
  // Release from starting one.
  resetJittering = false;
}

Routine Piece::Jittering(Vec3 pos) {
  eng::Random& r = random();
  float x = r.Range(-20.0f, 20.0f);
  float y = r.Range(-20.0f, 20.0f);
  float z = r.Range(-20.0f, 20.0f);
  Quat targetRotation = transform().rotation() * eng::Euler(x, y, z);
  jittering = true;
  Vec3 targetPosition = eng::Lerp(transform().position(), pos, 0.1f);
  float t = 0;
  while (t < 1) {
    // One jitter lasts about 1/15 second, after which the next TryToCollect starts another with a
    // fresh random turn and the current pull point.
    t += time().deltaTime * kJitterSpeed;
    MovedTo(eng::Lerp(transform().position(), targetPosition, t / kJitterSpeed),
            eng::Slerp(transform().rotation(), targetRotation, t));
    co_await NextFrame();
  }
  jittering = false;
  co_await NextFrame();
}

void Piece::Release() {
  // A broken-off pull loses its progress, so a strong piece must be held without a break.
  grabTimer = 0;
  StopRoutine(JitterRoutine);
  jittering = false;
  if (gameObject().activeInHierarchy() && !resetJittering) ResetJitteringRoutine = StartRoutine(ResetJittering());
}

Routine Piece::ResetJittering() {
  Quat fromRotation = transform().rotation();
  Vec3 fromPosition = transform().position();
  resetJittering = true;
  float t = 0;
  while (t < 1) {
    t += time().deltaTime * kResetSpeed;
    MovedTo(eng::Lerp(fromPosition, startPosition, t), eng::Slerp(fromRotation, startRotation, t));
    co_await NextFrame();
  }
  resetJittering = false;
  // Sets the exact start pose, so no drift builds up over repeated pulls.
  MovedTo(startPosition, startRotation);
  co_await NextFrame();
}

// The spawner finds its pieces by where they lie, so it hears of every move.
void Piece::MovedTo(Vec3 position, Quat rotation) {
  // The transform is set first, so the spawner sees the new position when it is told.
  transform().SetPositionAndRotation(position, rotation);
  if (Spawner* s = spawner.get()) s->Moved(*this);
}

// ---- push -----------------------------------------------------------------------------

void Piece::Push(Vec3 source, float maxPower) {
  Vec3 position = transform().position();
  if (eng::Distance(position, source) < kFreezeDistance) {
    FreezeBody();
    return;
  }
  if (rb && rb->isKinematic()) FreeBody();
  // The power varies by a fifth either way: a maxPower of 10 gives 8 to 12.
  float power = random().Range(maxPower - maxPower / 5, maxPower + maxPower / 5);
  if (rb) rb->AddForce(power * (position - source));
}

void Piece::DisableRigidbody() {
  if (rb) FreezeBody();
}

void Piece::FreezeBody() {
  // Being kinematic alone would leave the piece solid to other bodies, so its collider goes off as
  // well.
  if (col) col->SetEnabled(false);
  if (rb) rb->SetKinematic(true);
}

void Piece::FreeBody() {
  // Needs a body; Push checks for one before calling.
  rb->SetKinematic(false);
  if (col) col->SetEnabled(true);
}

// ---- fade -----------------------------------------------------------------------------

void Piece::Fade() {
  // Set before the fade starts, so CanCollect already refuses the piece while it shrinks.
  collected = true;
  gameObject().SetActive(true);
  if (!isActiveAndEnabled()) {
    // Under an inactive parent the fade cannot play: end where it would.
    transform().SetLocalScale(eng::vec3::Zero);
    gameObject().SetActive(false);
    return;
  }
  StartRoutine(FadeRoutine());
}

Routine Piece::FadeRoutine() {
  Vec3 fromScale = transform().localScale();
  eng::SpriteRenderer* sprite = m_spriiteRenderer.get();
  Color fromColor = sprite ? sprite->color : Color::White();
  Color clear = fromColor;
  clear.a = 0;
  float t = 0;
  while (t < 1) {
    // The fade takes about 0.2 seconds. Without a sprite the piece only shrinks.
    t += time().deltaTime * kFadeSpeed;
    transform().SetLocalScale(eng::Lerp(fromScale, eng::vec3::Zero, t));
    if (sprite) sprite->color = eng::Lerp(fromColor, clear, t);
    co_await NextFrame();
  }
  gameObject().SetActive(false);
}

// ---- colour ---------------------------------------------------------------------------

eng::Material* Piece::MyMaterial() {
  // The material is looked up on first use and kept; without a renderer the result stays null and
  // colour changes do nothing.
  if (!myMat && m_renderer) myMat = &m_renderer->material();
  return myMat;
}

void Piece::SetBaseColor(const Color& c) {
  if (eng::Material* m = MyMaterial()) m->SetColor(kBaseColor, c);
}

}  // namespace game
