// Plays an AnimatorController on its object and the object's descendants.
//
//   {"type": "Animator", "controller": "anim/Character.json", "speed": 1}
//   anim->SetBool("Walk", moving);
//   anim->SetTrigger("Feedback");
//
// Each frame, in the engine's animation phase (after every Update and the routines, before
// LateUpdate; see AnimationSystem), on game time times `speed`: tests the transitions,
// advances the state's time, and writes every animated channel. A channel that the current state does
// not animate goes back to the value it had when the animator first ran, so states never
// leave each other's poses behind. Only channels some state animates are ever written.
//
// Parameter names the controller does not have log one warning per name and are
// otherwise ignored; so are calls on an animator without a controller.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"

namespace eng {

class AnimationSystem;

class Animator : public Component {
 public:
  std::shared_ptr<AnimatorController> controller;
  float speed = 1;

  static void Fields(FieldList<Animator>& f) { f("controller", &Animator::controller)("speed", &Animator::speed); }

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;

  // Jumps to a state (no cross-fade); unknown names warn once.
  void Play(std::string_view state, float normalizedTime = 0);
  const std::string& currentStateName() const;
  bool IsInState(std::string_view state) const { return currentStateName() == state; }
  float normalizedTime() const;
  bool isInTransition() const { return fadeDuration_ > 0; }
  // Swaps the controller at run time; the animator starts over in its default state.
  void SetController(std::shared_ptr<AnimatorController> c);

  void OnEnable() override;
  void OnDisable() override;
  // One step of dt seconds (before `speed`) of this animator alone; the animation phase
  // steps them all each frame with the frame time, to the same poses.
  void Step(float dt);

 private:
  friend class AnimationSystem;
  // What a channel targets and how to reach it: read when binding and by the slow writes.
  struct Binding {
    AnimTrack shape;  // what it targets; keys unused
    Ref<GameObject> object;
    Ref<Component> component;
    const FieldInfo* field = nullptr;
  };
  // The part of a binding every frame reads, kept small and together.
  struct Channel {
    const AnimTrack* track = nullptr;  // the current state's, or null: the rest value
    Vec4 rest{0};
    TrackProperty property = TrackProperty::Position;
    bool boolean = false;
    bool resolved = false;
    bool own = false;  // the animator's own object, which lives as long as the animator
    uint32_t key = 0;  // where the current state's track found its keys last frame
  };
  // Binds a new controller on first use; false without one.
  bool EnsureReady() { return controller && (bound_ == controller || Rebind()); }
  // The rare paths stay out of the per-frame one.
  [[gnu::noinline]] bool Rebind();
  void Bind();
  Vec4 Read(const Binding& b) const;
  void Write(size_t channel, Vec4 v);
  void WriteComponent(size_t channel, GameObject& o, Vec4 v);
  int Param(std::string_view name, AnimParamType type, const char* call) const;
  void Warn(const std::string& key, const std::string& text) const;
  bool ConditionsHold(const AnimTransition& t) const;
  [[gnu::noinline]] void CheckTransitions();
  void StartTransition(const AnimTransition& t);
  void EnterState(int state, float time, float fade);
  float StateSpeed(const AnimState& s) const;
  float StateLength(int state) const;
  void SamplePose(int state, float time, std::vector<Vec4>& pose, std::vector<char>& has) const;
  float CurrentLocalTime(const AnimState& s);
  void ApplyState(const AnimState& s);
  [[gnu::noinline]] void ApplyFade();

  // What every frame reads comes first, close to the fields above.
  std::shared_ptr<AnimatorController> bound_;  // the controller the state below belongs to
  AnimationSystem* phase_ = nullptr;           // while it takes part in the animation phase
  uint32_t phaseSlot_ = 0;
  int state_ = -1;
  float time_ = 0;
  double lapStart_ = 0;  // a whole number of the current state's loops, at or before time_
  int previous_ = -1;
  float previousTime_ = 0;
  float fade_ = 0;
  float fadeDuration_ = 0;
  std::vector<Channel> channels_;  // one per binding
  // Per state, per channel: the track of the state that writes it (the later of two on
  // one channel), or null for the rest value. Entering a state hands them to the channels.
  std::vector<const AnimTrack*> channelTrack_;
  std::vector<float> values_;
  std::vector<Binding> bindings_;
  std::vector<std::vector<int>> trackBinding_;  // per state, per track
  std::vector<Vec4> pose_, previousPose_;
  std::vector<char> has_, previousHas_;
  mutable bool warnedNoController_ = false;
};

}  // namespace eng
