#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"

namespace eng {

AnimationSystem::~AnimationSystem() {
  for (Animator* a : animators_)
    if (a) a->phase_ = nullptr;
}

AnimationSystem& AnimationPhase(Engine& engine) {
  if (AnimationSystem* s = engine.Get<AnimationSystem>()) return *s;
  return engine.Provide(std::make_shared<AnimationSystem>(engine));
}

void AnimationSystem::Join(Animator& a) {
  if (a.phase_) return;
  a.phase_ = this;
  a.phaseSlot_ = static_cast<uint32_t>(animators_.size());
  animators_.push_back(&a);
}

void AnimationSystem::Leave(Animator& a) {
  if (a.phase_ != this) return;
  animators_[a.phaseSlot_] = nullptr;
  a.phase_ = nullptr;
  ++holes_;
}

// One that comes alive meanwhile waits for the next frame, as a new component waits for
// its Update; one that an earlier animator switched off (an "active" track) is skipped.
void AnimationSystem::Animate() {
  constexpr size_t kAhead = 8;  // the animators lie all over memory: ask a few ahead
  const float dt = engine_.time().deltaTime;
  const size_t n = animators_.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) __builtin_prefetch(animators_[i + kAhead]);
    Animator* a = animators_[i];
    if (a && a->started()) a->Step(dt);
  }
  Compact();
}

void AnimationSystem::Compact() {
  if (holes_ * 4 <= animators_.size()) return;
  std::erase(animators_, nullptr);
  for (size_t i = 0; i < animators_.size(); ++i) animators_[i]->phaseSlot_ = static_cast<uint32_t>(i);
  holes_ = 0;
}

}  // namespace eng
