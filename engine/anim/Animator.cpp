#include "engine/anim/Animator.h"

#include <cmath>
#include <stdexcept>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"

namespace eng {

namespace {

// Field tracks write through the field registry; this context only reports bad values.
class FieldWriteContext : public LoadContext {
 public:
  void DeferRaw(std::function<void()> fixup) override { fixup(); }
  GameObject* ResolveObject(const Json&) override { return nullptr; }
  std::shared_ptr<void> LoadAsset(const std::string&, std::type_index, const AssetMaker&) override { return nullptr; }
  [[noreturn]] void Fail(const std::string& message) override { throw std::invalid_argument(message); }
};

Vec4 FromJson(const Json& j) {
  Vec4 v(0, 0, 0, 1);
  if (j.is_boolean()) v.x = j.get<bool>() ? 1.0f : 0.0f;
  if (j.is_number()) v.x = j.get<float>();
  if (j.is_array())
    for (size_t i = 0; i < j.size() && i < 4; ++i)
      if (j[i].is_number()) v[static_cast<int>(i)] = j[i].get<float>();
  return v;
}

Json ToJson(Vec4 v, const AnimTrack& shape, const Json& like) {
  if (like.is_boolean()) return v.x > 0.5f;
  if (like.is_number_integer()) return static_cast<int>(std::lround(v.x));
  if (like.is_number()) return v.x;
  Json a = Json::array();
  const size_t n = like.is_array() ? like.size() : static_cast<size_t>(shape.width);
  for (size_t i = 0; i < n && i < 4; ++i) a.push_back(v[static_cast<int>(i)]);
  return a;
}

Color ToColor(Vec4 v) { return {v.x, v.y, v.z, v.w}; }

// A state's time within its keys.
float LocalTime(const AnimState& s, float time) {
  if (s.length <= 0) return time;
  return s.loop ? std::fmod(time, s.length) : std::min(time, s.length);
}

// A warning's key: a kind letter and a name, so each problem warns once.
std::string WarnKey(char kind, std::string_view name) {
  std::string k(1, kind);
  k.append(name);
  return k;
}

}  // namespace

// ---- parameters ----------------------------------------------------------------------

void Animator::Warn(const std::string& key, const std::string& text) const {
  if (controller ? controller->FirstWarning(key) : !warnedNoController_) {
    if (!controller) warnedNoController_ = true;
    log().Warning("Animator on \"" + name() + "\": " + text);
  }
}

int Animator::Param(std::string_view paramName, AnimParamType type, const char* call) const {
  if (!controller) {
    Warn("", "no controller (" + std::string(call) + " \"" + std::string(paramName) + "\")");
    return -1;
  }
  const_cast<Animator*>(this)->EnsureReady();
  int i = controller->FindParameter(paramName);
  if (i < 0) {
    Warn(WarnKey('?', paramName), "no parameter \"" + std::string(paramName) + "\"");
    return -1;
  }
  const AnimParamType actual = controller->parameters[static_cast<size_t>(i)].type;
  if (actual != type) {
    Warn(std::string(call) + std::string(paramName),
         "parameter \"" + std::string(paramName) + "\" is a " + EnumName(actual) + ", not a " + EnumName(type));
    return -1;
  }
  return i;
}

void Animator::SetTrigger(std::string_view n) {
  if (int i = Param(n, AnimParamType::Trigger, "SetTrigger"); i >= 0) values_[static_cast<size_t>(i)] = 1;
}
void Animator::ResetTrigger(std::string_view n) {
  if (int i = Param(n, AnimParamType::Trigger, "ResetTrigger"); i >= 0) values_[static_cast<size_t>(i)] = 0;
}
void Animator::SetBool(std::string_view n, bool v) {
  if (int i = Param(n, AnimParamType::Bool, "SetBool"); i >= 0) values_[static_cast<size_t>(i)] = v ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view n) const {
  int i = Param(n, AnimParamType::Bool, "GetBool");
  return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}
void Animator::SetFloat(std::string_view n, float v) {
  if (int i = Param(n, AnimParamType::Float, "SetFloat"); i >= 0) values_[static_cast<size_t>(i)] = v;
}
float Animator::GetFloat(std::string_view n) const {
  int i = Param(n, AnimParamType::Float, "GetFloat");
  return i >= 0 ? values_[static_cast<size_t>(i)] : 0.0f;
}
void Animator::SetInteger(std::string_view n, int v) {
  if (int i = Param(n, AnimParamType::Int, "SetInteger"); i >= 0)
    values_[static_cast<size_t>(i)] = static_cast<float>(v);
}
int Animator::GetInteger(std::string_view n) const {
  int i = Param(n, AnimParamType::Int, "GetInteger");
  return i >= 0 ? static_cast<int>(values_[static_cast<size_t>(i)]) : 0;
}

// ---- states --------------------------------------------------------------------------

void Animator::SetController(std::shared_ptr<AnimatorController> c) {
  controller = std::move(c);
  bound_.reset();
}

bool Animator::Rebind() {
  bound_ = controller;
  values_.clear();
  for (auto& p : controller->parameters) values_.push_back(p.defaultValue);
  Bind();
  EnterState(controller->defaultState, 0, 0);
  return true;
}

const std::string& Animator::currentStateName() const {
  static const std::string none;
  if (!bound_ || state_ < 0) return none;
  return bound_->states[static_cast<size_t>(state_)].name;
}

float Animator::StateLength(int state) const { return bound_->states[static_cast<size_t>(state)].length; }

float Animator::StateSpeed(const AnimState& s) const {
  float k = s.speed;
  if (s.speedParameterIndex >= 0) k *= values_[static_cast<size_t>(s.speedParameterIndex)];
  return k;
}

float Animator::normalizedTime() const {
  if (!bound_ || state_ < 0) return 0;
  float len = StateLength(state_);
  return len > 0 ? time_ / len : 1.0f;
}

void Animator::Play(std::string_view stateName, float normalized) {
  if (!EnsureReady()) {
    Warn("", "no controller (Play \"" + std::string(stateName) + "\")");
    return;
  }
  int s = bound_->FindState(stateName);
  if (s < 0) {
    Warn(WarnKey('#', stateName), "no state \"" + std::string(stateName) + "\"");
    return;
  }
  EnterState(s, normalized * StateLength(s), 0);
}

void Animator::EnterState(int state, float time, float fade) {
  previous_ = fade > 0 ? state_ : -1;
  previousTime_ = time_;
  state_ = state;
  time_ = time;
  lapStart_ = 0;
  fade_ = 0;
  fadeDuration_ = previous_ >= 0 ? fade : 0;
  const AnimTrack* const* track = channelTrack_.data() + static_cast<size_t>(state) * channels_.size();
  for (size_t i = 0; i < channels_.size(); ++i) channels_[i].track = track[i];
}

bool Animator::ConditionsHold(const AnimTransition& t) const {
  for (const AnimCondition& c : t.conditions) {
    float v = values_[static_cast<size_t>(c.parameter)];
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If:
        ok = v != 0;
        break;
      case ConditionMode::IfNot:
        ok = v == 0;
        break;
      case ConditionMode::Greater:
        ok = v > c.threshold;
        break;
      case ConditionMode::Less:
        ok = v < c.threshold;
        break;
      case ConditionMode::Equals:
        ok = v == c.threshold;
        break;
      case ConditionMode::NotEqual:
        ok = v != c.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::CheckTransitions() {
  auto tryFire = [&](const AnimTransition& t) {
    if (t.from < 0 && t.to == state_ && !t.canTransitionToSelf) return false;
    if (t.exitTime >= 0 && normalizedTime() < t.exitTime) return false;
    if (!ConditionsHold(t)) return false;
    StartTransition(t);
    return true;
  };
  for (const AnimTransition& t : bound_->transitions)
    if (t.from < 0 && tryFire(t)) return;
  for (const AnimTransition& t : bound_->transitions)
    if (t.from == state_ && tryFire(t)) return;
}

void Animator::StartTransition(const AnimTransition& t) {
  for (const AnimCondition& c : t.conditions)
    if (bound_->parameters[static_cast<size_t>(c.parameter)].type == AnimParamType::Trigger)
      values_[static_cast<size_t>(c.parameter)] = 0;
  EnterState(t.to, 0, t.duration);
}

// ---- frames --------------------------------------------------------------------------

void Animator::OnEnable() { AnimationPhase(engine()).Join(*this); }

void Animator::OnDisable() {
  if (phase_) phase_->Leave(*this);
}

void Animator::Step(float dt) {
  if (!EnsureReady()) return;
  if (!bound_->transitions.empty()) CheckTransitions();
  const AnimState& s = bound_->states[static_cast<size_t>(state_)];
  const float d = dt * speed;
  time_ += d * StateSpeed(s);
  // A loop that has run for long keeps its phase but not its ever-growing time, which
  // would lose float precision; past the first lap is all the exit times care about.
  if (s.loop && s.length > 0 && time_ > 1000 * s.length) time_ = s.length + std::fmod(time_, s.length);
  if (previous_ >= 0) {
    previousTime_ += d * StateSpeed(bound_->states[static_cast<size_t>(previous_)]);
    fade_ += d;
    if (fade_ >= fadeDuration_) {
      previous_ = -1;
      fadeDuration_ = 0;
    }
  }
  if (previous_ >= 0 && fadeDuration_ > 0)
    ApplyFade();
  else
    ApplyState(s);
}

void Animator::SamplePose(int state, float time, std::vector<Vec4>& pose, std::vector<char>& has) const {
  pose.assign(bindings_.size(), Vec4(0));
  has.assign(bindings_.size(), 0);
  const AnimState& s = bound_->states[static_cast<size_t>(state)];
  const float t = LocalTime(s, time);
  for (size_t i = 0; i < s.tracks.size(); ++i) {
    int b = trackBinding_[static_cast<size_t>(state)][i];
    pose[static_cast<size_t>(b)] = s.tracks[i].Sample(t);
    has[static_cast<size_t>(b)] = 1;
  }
}

// LocalTime of the current state. A loop remembers where its lap began: while the time
// less that start lies within one lap it is what std::fmod gives, and both are exact in
// doubles, so most frames need no division.
float Animator::CurrentLocalTime(const AnimState& s) {
  if (s.length <= 0 || !s.loop) return LocalTime(s, time_);
  const double into = static_cast<double>(time_) - lapStart_;
  if (into >= 0 && into < s.length) return static_cast<float>(into);
  const float t = std::fmod(time_, s.length);
  if (time_ >= 0) lapStart_ = static_cast<double>(time_) - t;
  return t;
}

// Outside a cross-fade each channel takes its track's sample or its rest value straight.
void Animator::ApplyState(const AnimState& s) {
  const float t = CurrentLocalTime(s);
  const size_t n = channels_.size();
  Channel* channel = channels_.data();
  for (size_t i = 0; i < n; ++i) {
    Channel& c = channel[i];
    if (c.resolved) Write(i, c.track ? c.track->Sample(t, c.key) : c.rest);
  }
}

void Animator::ApplyFade() {
  SamplePose(state_, time_, pose_, has_);
  SamplePose(previous_, previousTime_, previousPose_, previousHas_);
  const float w = std::clamp(fade_ / fadeDuration_, 0.0f, 1.0f);
  for (size_t i = 0; i < channels_.size(); ++i) {
    const Channel& c = channels_[i];
    if (!c.resolved) continue;
    Vec4 to = has_[i] ? pose_[i] : c.rest;
    const Vec4 from = previousHas_[i] ? previousPose_[i] : c.rest;
    if (c.boolean)
      to = w < 0.5f ? from : to;
    else if (c.property == TrackProperty::Rotation)
      to = PackRotation(Slerp(UnpackRotation(from), UnpackRotation(to), w));
    else
      to = from + (to - from) * w;
    Write(i, to);
  }
}

// ---- bindings ------------------------------------------------------------------------

void Animator::Bind() {
  bindings_.clear();
  trackBinding_.assign(bound_->states.size(), {});
  for (size_t s = 0; s < bound_->states.size(); ++s)
    for (const AnimTrack& t : bound_->states[s].tracks) {
      int found = -1;
      for (size_t b = 0; b < bindings_.size(); ++b)
        if (bindings_[b].shape.SameTarget(t)) found = static_cast<int>(b);
      if (found < 0) {
        Binding b;
        b.shape = t;
        b.shape.keys.clear();
        bindings_.push_back(std::move(b));
        found = static_cast<int>(bindings_.size() - 1);
      }
      trackBinding_[s].push_back(found);
    }
  // The inverse; of two tracks on one channel the later one counts, as in SamplePose.
  channelTrack_.assign(bound_->states.size() * bindings_.size(), nullptr);
  for (size_t s = 0; s < trackBinding_.size(); ++s)
    for (size_t t = 0; t < trackBinding_[s].size(); ++t)
      channelTrack_[s * bindings_.size() + static_cast<size_t>(trackBinding_[s][t])] = &bound_->states[s].tracks[t];
  channels_.assign(bindings_.size(), Channel{});
  for (size_t i = 0; i < bindings_.size(); ++i) {
    Binding& b = bindings_[i];
    Channel& channel = channels_[i];
    const AnimTrack& t = b.shape;
    channel.property = t.property;
    channel.boolean = t.boolean;
    Transform* target = t.path.empty() ? &transform() : transform().Find(t.path);
    const std::string what = t.path.empty() ? "its object" : "\"" + t.path + "\"";
    if (!target) {
      Warn(WarnKey('/', t.path), "no child \"" + t.path + "\" to animate");
      continue;
    }
    GameObject& o = target->gameObject();
    b.object = &o;
    channel.own = &o == &gameObject();
    switch (t.property) {
      case TrackProperty::Color:
        if (auto* m = o.GetComponent<MeshRenderer>())
          b.component = m;
        else if (auto* sp = o.GetComponent<SpriteRenderer>())
          b.component = sp;
        else if (auto* l = o.GetComponent<TextLabel>())
          b.component = l;
        break;
      case TrackProperty::Emission:
        b.component = o.GetComponent<MeshRenderer>();
        break;
      case TrackProperty::BlendShape:
        b.component = o.GetComponent<SkinnedMeshRenderer>();
        break;
      case TrackProperty::Field:
        for (auto& c : o.components())
          if (c->type() && c->type()->name == t.component) {
            b.component = c.get();
            b.field = c->type()->FindField(t.field);
          }
        if (b.component && !b.field) {
          Warn(WarnKey('.', t.component + t.field), t.component + " has no field \"" + t.field + "\"");
          continue;
        }
        break;
      default:
        break;
    }
    const bool needsComponent = t.property == TrackProperty::Color || t.property == TrackProperty::Emission ||
                                t.property == TrackProperty::BlendShape || t.property == TrackProperty::Field;
    if (needsComponent && !b.component) {
      Warn(WarnKey('!', t.path + std::to_string(static_cast<int>(t.property)) + t.component),
           what + " has nothing for its " + (t.component.empty() ? "track" : t.component + " track") + " to animate");
      continue;
    }
    channel.resolved = true;
    channel.rest = Read(b);
  }
}

Vec4 Animator::Read(const Binding& b) const {
  GameObject* o = b.object.get();
  if (!o) return Vec4(0);
  Component* c = b.component.get();
  switch (b.shape.property) {
    case TrackProperty::Position:
      return Vec4(o->transform().localPosition(), 0);
    case TrackProperty::Rotation:
      return PackRotation(o->transform().localRotation());
    case TrackProperty::Scale:
      return Vec4(o->transform().localScale(), 0);
    case TrackProperty::Active:
      return Vec4(o->activeSelf() ? 1.0f : 0.0f, 0, 0, 0);
    case TrackProperty::Color:
      if (auto* m = dynamic_cast<MeshRenderer*>(c)) return m->material().color.ToVec4();
      if (auto* s = dynamic_cast<SpriteRenderer*>(c)) return s->color.ToVec4();
      if (auto* l = dynamic_cast<TextLabel*>(c)) return l->color.ToVec4();
      return Vec4(1);
    case TrackProperty::Emission:
      return c ? static_cast<MeshRenderer*>(c)->material().emission.ToVec4() : Vec4(0);
    case TrackProperty::BlendShape:
      return Vec4(c ? static_cast<SkinnedMeshRenderer*>(c)->GetBlendShapeWeight(b.shape.index) : 0.0f, 0, 0, 0);
    case TrackProperty::Field:
      return c && b.field ? FromJson(b.field->save(c->type()->constSelf(c))) : Vec4(0);
  }
  return Vec4(0);
}

inline void Animator::Write(size_t channel, Vec4 v) {
  const Channel& c = channels_[channel];
  GameObject* o = c.own ? &gameObject() : bindings_[channel].object.get();
  if (!o) return;
  switch (c.property) {
    // The transform's channels, every frame of most animations, need no component.
    case TrackProperty::Position:
      return o->transform().SetLocalPosition(Vec3(v));
    case TrackProperty::Rotation:
      return o->transform().SetLocalRotation(UnpackRotation(v));
    case TrackProperty::Scale:
      return o->transform().SetLocalScale(Vec3(v));
    default:
      return WriteComponent(channel, *o, v);
  }
}

void Animator::WriteComponent(size_t channel, GameObject& o, Vec4 v) {
  Binding& b = bindings_[channel];
  Component* c = b.component.get();
  switch (b.shape.property) {
    case TrackProperty::Position:
    case TrackProperty::Rotation:
    case TrackProperty::Scale:
      break;
    case TrackProperty::Active:
      if (o.activeSelf() != (v.x > 0.5f)) o.SetActive(v.x > 0.5f);
      break;
    case TrackProperty::Color:
      if (auto* m = dynamic_cast<MeshRenderer*>(c)) m->material().color = ToColor(v);
      if (auto* s = dynamic_cast<SpriteRenderer*>(c)) s->color = ToColor(v);
      if (auto* l = dynamic_cast<TextLabel*>(c)) l->color = ToColor(v);
      break;
    case TrackProperty::Emission:
      if (c) static_cast<MeshRenderer*>(c)->material().emission = ToColor(v);
      break;
    case TrackProperty::BlendShape:
      if (c) static_cast<SkinnedMeshRenderer*>(c)->SetBlendShapeWeight(b.shape.index, v.x);
      break;
    case TrackProperty::Field:
      if (!c || !b.field) return;
      try {
        void* self = c->type()->self(c);
        const Json like = b.field->save(self);
        FieldWriteContext ctx;
        b.field->load(self, ToJson(v, b.shape, like), ctx);
      } catch (const std::exception& e) {
        Warn(WarnKey('=', b.shape.component + b.shape.field),
             "can't animate " + b.shape.component + "." + b.shape.field + ": " + e.what());
        channels_[channel].resolved = false;
      }
      break;
  }
}

}  // namespace eng
