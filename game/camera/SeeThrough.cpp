/*
 * Fades an object while its box stands between the main camera and the player. Start gathers the
 * renderers and records their alphas, LateUpdate asks Hides which fade to head for and moves
 * towards it, and Apply writes authored alpha times fade. The alphas of three kinds of renderer
 * share one list, so Start and Apply have to walk meshes, sprites and texts in the same order.
 */
#include "game/camera/SeeThrough.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "game/player/Player.h"

namespace game {

namespace {
// Feet, middle and head of the character: it counts as hidden when any of them is.
constexpr float kBodyHeights[] = {0.2f, 0.9f, 1.6f};

// Whether the segment from a to b passes through the box [lo, hi].
bool SegmentMeetsBox(eng::Vec3 a, eng::Vec3 b, eng::Vec3 lo, eng::Vec3 hi) {
  // The part of the segment still inside the box, as fractions of the way from a to b; each axis
  // narrows it. From z -4 to z 4 through a box from -1 to 1, it shrinks to 0.375 to 0.625, a hit.
  float enter = 0, leave = 1;
  const eng::Vec3 d = b - a;
  for (int axis = 0; axis < 3; ++axis) {
    // Parallel to this pair of faces: dividing by d would blow up, so only the start point
    // decides.
    if (std::abs(d[axis]) < 1e-6f) {
      if (a[axis] < lo[axis] || a[axis] > hi[axis]) return false;
      continue;
    }
    float t0 = (lo[axis] - a[axis]) / d[axis], t1 = (hi[axis] - a[axis]) / d[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}
}  // namespace

void SeeThrough::Fields(eng::FieldList<SeeThrough>& f) {
  TIDY_FIELD(f, center);
  TIDY_FIELD(f, halfSize);
  TIDY_FIELD(f, fadedAlpha);
  TIDY_FIELD(f, fadeSpeed);
}

void SeeThrough::Start() {
  if (auto* character = gameObject().scene().FindObjectOfType<PlayerSystem::Player>())
    player_ = &character->transform();
  for (auto* m : gameObject().GetComponentsInChildren<eng::MeshRenderer>(true)) {
    meshes_.push_back(m);
    alphas_.push_back(std::as_const(*m).material().GetColor("_BaseColor").a);
  }
  for (auto* s : gameObject().GetComponentsInChildren<eng::SpriteRenderer>(true)) {
    sprites_.push_back(s);
    alphas_.push_back(s->color.a);
  }
  for (auto* t : gameObject().GetComponentsInChildren<eng::TextLabel>(true)) {
    texts_.push_back(t);
    alphas_.push_back(t->color.a);
  }
}

void SeeThrough::LateUpdate() {
  const eng::Camera* camera = eng::MainCamera(engine());
  if (!camera || !player_) return;
  const float target = Hides(camera->transform().position(), player_->position()) ? fadedAlpha : 1.0f;
  // Once settled, the materials are no longer written each frame.
  if (fade == target) return;
  fade = eng::MoveTowards(fade, target, time().deltaTime * fadeSpeed);
  Apply();
}

bool SeeThrough::Hides(eng::Vec3 eye, eng::Vec3 character) const {
  const eng::Vec3 scale = transform().lossyScale();
  if (std::min({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)}) < 1e-4f) return false;  // shrunk away
  // In the object's own space the box lines up with the axes, however the object is turned or
  // scaled.
  const eng::Vec3 localEye = transform().InverseTransformPoint(eye);
  for (float height : kBodyHeights) {
    const eng::Vec3 body = transform().InverseTransformPoint(character + height * eng::vec3::Up);
    if (SegmentMeetsBox(localEye, body, center - halfSize, center + halfSize)) return true;
  }
  return false;
}

void SeeThrough::Apply() {
  size_t i = 0;
  for (auto& m : meshes_) {
    // The index moves on even for a renderer that is gone, or later ones would get their
    // neighbour's alpha.
    const float authored = alphas_[i++];
    if (!m) continue;
    eng::Color c = m->material().GetColor("_BaseColor");
    c.a = authored * fade;
    m->material().SetColor("_BaseColor", c);
  }
  for (auto& s : sprites_) {
    const float authored = alphas_[i++];
    if (s) s->color.a = authored * fade;
  }
  for (auto& t : texts_) {
    const float authored = alphas_[i++];
    if (t) t->color.a = authored * fade;
  }
}

}  // namespace game
