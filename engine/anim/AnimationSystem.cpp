#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"

namespace eng {

namespace {
constexpr size_t kAhead = 8;  // members
}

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

void AnimationSystem::Animate() {
  Gather(engine_.time().deltaTime);
  for (Batch& b : batches_) {
    if (b.members.empty()) continue;
    Sample(b);
    Write(b);
  }
  Compact();
}

// Every animator's clock and transitions, in the order they came alive; the ones that
// hold a state join its batch, the ones in a cross-fade write their blend now. One that
// comes alive meanwhile waits for the next frame, as a new component waits for its Update.
void AnimationSystem::Gather(float dt) {
  for (Batch& b : batches_) {
    b.members.clear();
    b.times.clear();
  }
  const size_t n = animators_.size();
  for (size_t i = 0; i < n; ++i) {
    Animator* a = animators_[i];
    if (!a || !a->started()) continue;
    switch (a->Advance(dt)) {
      case Animator::Pose::None: break;
      case Animator::Pose::Fade: a->ApplyFade(); break;
      case Animator::Pose::State: {
        const AnimState& s = a->bound_->states[static_cast<size_t>(a->state_)];
        Batch& b = BatchOf(*a, s);
        b.members.push_back(a);
        b.times.push_back(a->CurrentLocalTime(s));
        break;
      }
    }
  }
}

AnimationSystem::Batch& AnimationSystem::BatchOf(Animator& a, const AnimState& state) {
  if (a.batchHint_ < batches_.size() && batches_[a.batchHint_].state == &state) return batches_[a.batchHint_];
  auto [it, added] = batchOf_.try_emplace(&state, static_cast<uint32_t>(batches_.size()));
  if (added) batches_.push_back(Batch{&state, {}, {}, {}});
  a.batchHint_ = it->second;
  return batches_[it->second];
}

// Channel by channel over the batch: one track's keys serve every member in turn.
void AnimationSystem::Sample(Batch& b) {
  const size_t members = b.members.size();
  const size_t channels = b.members[0]->channels_.size();
  b.out.resize(members * channels);
  for (size_t c = 0; c < channels; ++c)
    for (size_t m = 0; m < members; ++m) {
      if (m + kAhead < members) __builtin_prefetch(b.members[m + kAhead]->channels_.data() + c);
      if (b.members[m]->channels_.size() != channels) continue;  // rebound meanwhile
      Animator::Channel& ch = b.members[m]->channels_[c];
      if (ch.resolved) b.out[m * channels + c] = ch.track ? ch.track->Sample(b.times[m], ch.key) : ch.rest;
    }
}

// An animator that an earlier write switched off (an "active" track) writes nothing.
void AnimationSystem::Write(Batch& b) {
  const size_t channels = b.members[0]->channels_.size();
  const Vec4* out = b.out.data();
  const size_t members = b.members.size();
  for (size_t m = 0; m < members; ++m, out += channels) {
    // The objects lie all over memory: ask for one a few writes ahead.
    if (m + kAhead < members) __builtin_prefetch(&b.members[m + kAhead]->transform(), 1);
    Animator* a = b.members[m];
    if (a->isActiveAndEnabled() && a->channels_.size() == channels) a->WritePose(out);
  }
}

void AnimationSystem::Compact() {
  if (holes_ * 4 > animators_.size()) {
    std::erase(animators_, nullptr);
    for (size_t i = 0; i < animators_.size(); ++i) animators_[i]->phaseSlot_ = static_cast<uint32_t>(i);
    holes_ = 0;
  }
  // Controllers come and go with the levels: forget the states nobody played this frame.
  if (batches_.size() > 64) {
    batches_.clear();
    batchOf_.clear();
  }
}

}  // namespace eng
