// The frame's animation phase: after every Update and the routines that resume, before
// LateUpdate, every live animator steps at once.
//
// First each animator's clock runs and its transitions fire, in the order the animators
// came alive; then the animators playing one state of one controller form a batch, and
// each batch samples its tracks over flat arrays (the batch's local times, then one
// output value per animator and channel) and writes the poses in one pass. The samples
// only read their own animator and the shared keys, so the batching changes no pose.
// A cross-fade blends two states per animator and writes it straight away.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace eng {

class Animator;
struct AnimState;

class AnimationSystem : public EngineSystem {
 public:
  explicit AnimationSystem(Engine& engine) : engine_(engine) {}
  ~AnimationSystem() override;

  // An animator takes part while enabled and live.
  void Join(Animator& animator);
  void Leave(Animator& animator);
  void Animate() override;

  size_t animatorCount() const { return animators_.size() - holes_; }
  size_t batchCount() const { return batches_.size(); }

 private:
  struct Batch {
    const AnimState* state = nullptr;
    std::vector<Animator*> members;
    std::vector<float> times;  // each member's time within the state's keys
    std::vector<Vec4> out;     // member-major: each member's channels side by side
  };
  void Gather(float dt);
  Batch& BatchOf(Animator& a, const AnimState& state);
  static void Sample(Batch& b);
  static void Write(Batch& b);
  void Compact();

  Engine& engine_;
  std::vector<Animator*> animators_;  // in the order they came alive; null where one left
  size_t holes_ = 0;
  std::vector<Batch> batches_;
  std::unordered_map<const AnimState*, uint32_t> batchOf_;
};

// The engine's animation phase, provided on first use.
AnimationSystem& AnimationPhase(Engine& engine);

}  // namespace eng
