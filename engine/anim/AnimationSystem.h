// The frame's animation phase: after every Update and the routines that resume, before
// LateUpdate, every live animator steps, in the order they came alive: its transitions,
// its clock, then its pose written straight away (a cross-fade's blend of two states,
// or the one state's samples).
//
// Each animator steps alone, while its own state is in the cache: grouping them by
// controller state and sampling each group over arrays took a quarter longer in the
// browser, as every animator's state was then read twice from its object.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"

namespace eng {

class Animator;

class AnimationSystem : public EngineSystem {
 public:
  explicit AnimationSystem(Engine& engine) : engine_(engine) {}
  ~AnimationSystem() override;

  // An animator takes part while enabled and live.
  void Join(Animator& animator);
  void Leave(Animator& animator);
  void Animate() override;

  size_t animatorCount() const { return animators_.size() - holes_; }

 private:
  void Compact();

  Engine& engine_;
  std::vector<Animator*> animators_;  // in the order they came alive; null where one left
  size_t holes_ = 0;
};

// The engine's animation phase, provided on first use.
AnimationSystem& AnimationPhase(Engine& engine);

}  // namespace eng
