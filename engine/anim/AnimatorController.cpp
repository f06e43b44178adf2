/*
 * Loads an animation controller from JSON and computes the values of its tracks over time. Parsing
 * runs in a fixed order, parameters, then states with their tracks, then the default state and the
 * transitions, because each later part turns names into indices of the earlier lists. Each track
 * sorts its keys and works out its rotation arcs once at load, and sampling then finds the pair of
 * keys around a time and blends them. Errors go through a callback supplied by the caller, and
 * parsing relies on that callback not returning.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace eng {

// Returns the first match, or -1. The parser uses -1 both to detect duplicates and to reject
// unknown names.
int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

// Transitions and the default state keep the index found here, not the name, so reordering or
// removing states after parsing would make them point at the wrong state.
int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

// The smooth curve has zero slope at 0 and 1, so motion starts and stops gently at each key: s =
// 0.25 gives 0.0625 * 2.5 = 0.156, and s = 0.5 stays 0.5.
static float Ease(float s, Interpolation mode) { return mode == Interpolation::Smooth ? s * s * (3 - 2 * s) : s; }

// Stores one arc per neighbouring pair of rotation keys, so n keys give n - 1 arcs. Call it again
// after changing keys: Between only notices a changed count, not changed values.
void AnimTrack::Prepare() {
  arcs.clear();
  if (property != TrackProperty::Rotation) return;
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    // The steps of Slerp, short of the blend itself.
    const Quat a = UnpackRotation(keys[i].value), b = UnpackRotation(keys[i + 1].value);
    Arc arc;
    // A quaternion and its negation are the same rotation. Flipping the sign when the dot product
    // is negative makes the blend take the shorter way round.
    arc.to = glm::dot(a, b) < 0 ? -b : b;
    const float cosine = glm::dot(a, arc.to);
    // For nearly equal rotations the sine of the angle is close to zero and Between would divide
    // by it, so such pairs are marked for a plain blend and their angle is never used.
    arc.straight = cosine > 1 - glm::epsilon<float>();
    if (!arc.straight) {
      arc.angle = std::acos(cosine);
      arc.sinAngle = std::sin(arc.angle);
    }
    arcs.push_back(arc);
  }
}

// For one-off samples: the search hint starts at key 0 and is dropped afterwards.
Vec4 AnimTrack::Sample(float time) const {
  uint32_t key = 0;
  return Sample(time, key);
}

// Index of the last key at or before the time. The time must not lie before the first key, or the
// subtraction wraps around. With keys at 0, 1, 1 and 2, time 1 gives index 2, so the later of two
// keys at the same time wins.
size_t AnimTrack::Search(float time) const {
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimKey& k) { return t < k.time; });
  return static_cast<size_t>(next - keys.begin()) - 1;
}

// Key i and the one after it, which frame the time.
Vec4 AnimTrack::Between(size_t i, float time) const {
  // Needs i + 1 to be a valid index, so the last key can't be passed as i.
  const AnimKey& a = keys[i];
  const AnimKey& b = keys[i + 1];
  // Booleans hold the earlier key's value until the next key, whatever the interpolation, since a
  // half-way value has no meaning for them.
  if (boolean || interpolation == Interpolation::Step) return a.value;
  float span = b.time - a.time;
  // Two keys at the same time have no span to divide by; s = 1 then picks the second.
  float s = Ease(span > 0 ? (time - a.time) / span : 1.0f, interpolation);
  if (property != TrackProperty::Rotation) return a.value + (b.value - a.value) * s;
  const Quat from = UnpackRotation(a.value);
  // Without arcs that match the key count, as when Prepare has not run, the full Slerp gives the
  // result.
  if (arcs.size() + 1 != keys.size()) return PackRotation(Slerp(from, UnpackRotation(b.value), s));
  // Slerp's own arithmetic, with the arc's angle worked out beforehand.
  s = std::clamp(s, 0.0f, 1.0f);
  const Arc& arc = arcs[i];
  if (arc.straight)
    return PackRotation(glm::normalize(Quat(glm::mix(from.w, arc.to.w, s), glm::mix(from.x, arc.to.x, s),
                                            glm::mix(from.y, arc.to.y, s), glm::mix(from.z, arc.to.z, s))));
  // The weights follow the sine of each part of the angle, which keeps the turning speed even. For
  // an angle of 90 degrees between the quaternions and s = 0.5, both weights are sin(45°) / 1 =
  // 0.707.
  return PackRotation(
      glm::normalize((std::sin((1.0f - s) * arc.angle) * from + std::sin(s * arc.angle) * arc.to) / arc.sinAngle));
}

// ---- parsing -------------------------------------------------------------------------

namespace {

using Fail = std::function<void(const std::string&)>;

struct PropertyInfo {
  const char* name;
  TrackProperty property;
  int width;
  bool boolean;
};
constexpr PropertyInfo kProperties[] = {
    {"position", TrackProperty::Position, 3, false},    {"rotation", TrackProperty::Rotation, 3, false},
    {"scale", TrackProperty::Scale, 3, false},          {"color", TrackProperty::Color, 4, false},
    {"emission", TrackProperty::Emission, 4, false},    {"active", TrackProperty::Active, 1, true},
    {"blendShape", TrackProperty::BlendShape, 1, false}};

// An absent optional key gives an empty string, which callers treat as "not given". A key that is
// present with the wrong type fails even when it is optional.
std::string Str(const Json& j, const char* key, const Fail& fail, const std::string& where, bool required = true) {
  if (!j.contains(key)) {
    if (required) fail(where + ": missing \"" + key + "\"");
    return {};
  }
  if (!j[key].is_string()) fail(where + ": \"" + key + "\" must be a text");
  return j[key].get<std::string>();
}

float Num(const Json& j, const char* key, float fallback, const Fail& fail, const std::string& where) {
  if (!j.contains(key)) return fallback;
  if (!j[key].is_number()) fail(where + ": \"" + key + "\" must be a number");
  return j[key].get<float>();
}

bool Flag(const Json& j, const char* key, bool fallback, const Fail& fail, const std::string& where) {
  if (!j.contains(key)) return fallback;
  if (!j[key].is_boolean()) fail(where + ": \"" + key + "\" must be true or false");
  return j[key].get<bool>();
}

// A key's value: number, boolean, list of 1..4 numbers or "#rrggbb[aa]".
int ParseValue(const Json& v, Vec4& out, const Fail& fail, const std::string& where) {
  // Components the key leaves out keep these defaults, so a colour written with three numbers gets
  // alpha 1.
  out = Vec4(0, 0, 0, 1);
  if (v.is_boolean()) {
    out.x = v.get<bool>() ? 1.0f : 0.0f;
    return 1;
  }
  if (v.is_number()) {
    out.x = v.get<float>();
    return 1;
  }
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    unsigned r, g, b, a = 255;
    // The length is checked first because sscanf would accept shorter digit groups. "#ff8000"
    // gives (1, 0.502, 0, 1), with alpha staying at 255 when its two digits are absent.
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
        std::sscanf(s.c_str() + 1, "%02x%02x%02x", &r, &g, &b) == 3 &&
        (s.size() == 7 || std::sscanf(s.c_str() + 7, "%02x", &a) == 1)) {
      out = Vec4(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
      return 4;
    }
    fail(where + ": bad colour " + v.dump());
  }
  if (v.is_array() && !v.empty() && v.size() <= 4) {
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number()) fail(where + ": values must be numbers, got " + v.dump());
      out[static_cast<int>(i)] = v[i].get<float>();
    }
    return static_cast<int>(v.size());
  }
  fail(where + ": bad key value " + v.dump());
  return 0;
}

AnimTrack ParseTrack(const Json& j, const Fail& fail, const std::string& where) {
  if (!j.is_object()) fail(where + ": a track must be an object");
  AnimTrack t;
  t.path = Str(j, "path", fail, where, false);
  // Either key alone marks a component field track, and then both are required.
  if (j.contains("field") || j.contains("component")) {
    t.property = TrackProperty::Field;
    t.component = Str(j, "component", fail, where);
    t.field = Str(j, "field", fail, where);
    // The field's type is not known here, so the width starts at 0 and grows to that of the widest
    // key.
    t.width = 0;
  } else {
    const std::string prop = Str(j, "property", fail, where);
    const PropertyInfo* info = nullptr;
    for (auto& p : kProperties)
      if (prop == p.name) info = &p;
    // The lines below dereference info, so fail has to leave by exception here.
    if (!info) fail(where + ": unknown property \"" + prop + "\"");
    t.property = info->property;
    t.width = info->width;
    t.boolean = info->boolean;
  }
  t.index = static_cast<int>(Num(j, "index", 0, fail, where));
  const std::string interp = Str(j, "interpolation", fail, where, false);
  if (interp == "smooth")
    t.interpolation = Interpolation::Smooth;
  else if (interp == "step")
    t.interpolation = Interpolation::Step;
  else if (!interp.empty() && interp != "linear")
    fail(where + ": unknown interpolation \"" + interp + "\"");
  if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
    fail(where + ": a track needs a list of [time, value] keys");
  for (const Json& k : j["keys"]) {
    if (!k.is_array() || k.size() != 2 || !k[0].is_number()) fail(where + ": a key is [time, value], got " + k.dump());
    AnimKey key;
    key.time = k[0].get<float>();
    int width = ParseValue(k[1], key.value, fail, where);
    if (t.property == TrackProperty::Field) {
      // One boolean key makes the whole track boolean, so Between holds its values instead of
      // blending them.
      if (k[1].is_boolean()) t.boolean = true;
      t.width = std::max(t.width, width);
    } else if (t.property == TrackProperty::Color || t.property == TrackProperty::Emission) {
      if (width < 3) fail(where + ": a colour key needs 3 or 4 numbers or \"#rrggbb\"");
    } else if (width != t.width) {
      fail(where + ": expected " + std::to_string(t.width) + " value(s) per key, got " + k[1].dump());
    }
    // Written as Euler degrees, kept as the rotation itself: sampling never converts.
    if (t.property == TrackProperty::Rotation) key.value = PackRotation(Euler(Vec3(key.value)));
    t.keys.push_back(key);
  }
  // Keys may be listed in any order. The stable sort keeps the listed order for equal times, which
  // lets a value jump at one instant. Prepare must come after it, since arcs belong to
  // neighbouring keys.
  std::stable_sort(t.keys.begin(), t.keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  t.Prepare();
  return t;
}

int StateIndex(const AnimatorController& c, const std::string& name, const Fail& fail, const std::string& where) {
  int i = c.FindState(name);
  if (i < 0) fail(where + ": no state \"" + name + "\"");
  return i;
}

}  // namespace

void AnimatorController::Parse(const Json& j, AnimatorController& out, const Fail& fail) {
  // Clears whatever the target held, so loading into a used controller leaves nothing behind. If
  // parsing fails later, the target is left partly filled.
  out = AnimatorController{};
  if (!j.is_object()) fail("an animation controller must be an object");
  if (j.contains("parameters")) {
    for (const Json& p : j["parameters"]) {
      AnimParameter param;
      param.name = Str(p, "name", fail, "parameter");
      const std::string type = Str(p, "type", fail, "parameter \"" + param.name + "\"", false);
      bool found = type.empty();
      // The position in the name list is cast straight to the enum, so the names must be in the
      // order of the enum's values, counted from 0.
      for (size_t i = 0; i < EnumNamesOf(AnimParamType{}).size(); ++i)
        if (type == EnumNamesOf(AnimParamType{})[i]) {
          param.type = static_cast<AnimParamType>(i);
          found = true;
        }
      if (!found) fail("parameter \"" + param.name + "\": unknown type \"" + type + "\"");
      if (p.contains("default")) {
        const Json& d = p["default"];
        if (d.is_boolean())
          param.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
        else if (d.is_number())
          param.defaultValue = d.get<float>();
        else
          fail("parameter \"" + param.name + "\": bad default " + d.dump());
      }
      // Tested before the parameter is added, otherwise it would find itself.
      if (out.FindParameter(param.name) >= 0) fail("parameter \"" + param.name + "\" is listed twice");
      out.parameters.push_back(param);
    }
  }
  if (!j.contains("states") || !j["states"].is_array() || j["states"].empty()) fail("a controller needs states");
  for (const Json& s : j["states"]) {
    AnimState state;
    state.name = Str(s, "name", fail, "state");
    const std::string where = "state \"" + state.name + "\"";
    if (out.FindState(state.name) >= 0) fail(where + " is listed twice");
    state.loop = Flag(s, "loop", false, fail, where);
    state.speed = Num(s, "speed", 1, fail, where);
    state.length = Num(s, "length", 0, fail, where);
    state.speedParameter = Str(s, "speedParameter", fail, where, false);
    state.speedParameterIndex = out.FindParameter(state.speedParameter);
    if (s.contains("tracks"))
      for (const Json& t : s["tracks"]) {
        state.tracks.push_back(ParseTrack(t, fail, where));
        // Without an explicit length the state lasts until its latest key: tracks ending at 0.5
        // and 1.25 give 1.25. With one, the comparison is against 0 and the tracks don't extend
        // it.
        state.length = std::max(state.length, s.contains("length") ? 0.0f : state.tracks.back().keys.back().time);
      }
    out.states.push_back(std::move(state));
  }
  // Catches names that were given but not found; a state without a speed parameter passes.
  for (auto& s : out.states)
    if (!s.speedParameter.empty() && out.FindParameter(s.speedParameter) < 0)
      fail("state \"" + s.name + "\": no parameter \"" + s.speedParameter + "\"");
  out.defaultState = j.contains("defaultState")
                         ? StateIndex(out, Str(j, "defaultState", fail, "controller"), fail, "defaultState")
                         : 0;
  if (j.contains("transitions"))
    for (const Json& t : j["transitions"]) {
      AnimTransition tr;
      const std::string from = Str(t, "from", fail, "transition");
      const std::string to = Str(t, "to", fail, "transition");
      const std::string where = "transition " + from + " -> " + to;
      // "Any" becomes -1 before any state lookup, so a state with that name can't be used as a
      // source.
      tr.from = from == "Any" ? -1 : StateIndex(out, from, fail, where);
      tr.to = StateIndex(out, to, fail, where);
      tr.duration = std::max(0.0f, Num(t, "duration", 0, fail, where));
      if (t.contains("conditions"))
        for (const Json& c : t["conditions"]) {
          AnimCondition cond;
          const std::string param = Str(c, "parameter", fail, where);
          cond.parameter = out.FindParameter(param);
          if (cond.parameter < 0) fail(where + ": no parameter \"" + param + "\"");
          const std::string mode = Str(c, "mode", fail, where, false);
          bool found = mode.empty();
          for (size_t i = 0; i < EnumNamesOf(ConditionMode{}).size(); ++i)
            if (mode == EnumNamesOf(ConditionMode{})[i]) {
              cond.mode = static_cast<ConditionMode>(i);
              found = true;
            }
          if (!found) fail(where + ": unknown condition mode \"" + mode + "\"");
          cond.threshold = Num(c, "threshold", 0, fail, where);
          tr.conditions.push_back(cond);
        }
      // Read after the conditions because the default depends on them: 1 for a transition without
      // conditions, -1 for one that has some. A value in the JSON overrides either.
      tr.exitTime = Num(t, "exitTime", tr.conditions.empty() ? 1.0f : -1.0f, fail, where);
      bool testsTrigger = false;
      for (const AnimCondition& c : tr.conditions)
        testsTrigger = testsTrigger || out.parameters[static_cast<size_t>(c.parameter)].type == AnimParamType::Trigger;
      // Re-entering the same state is allowed by default only if at least one condition tests a
      // trigger parameter.
      tr.canTransitionToSelf = Flag(t, "canTransitionToSelf", testsTrigger, fail, where);
      out.transitions.push_back(std::move(tr));
    }
}

// Reports the first problem as std::invalid_argument, so the caller gets either a complete
// controller or an exception.
AnimatorController AnimatorController::FromJson(const Json& j) {
  AnimatorController c;
  Parse(j, c, [](const std::string& m) -> void { throw std::invalid_argument("animation controller: " + m); });
  return c;
}

void FieldCodec<AnimatorController>::Load(const Json& j, AnimatorController& v, LoadContext& c) {
  AnimatorController::Parse(j, v, [&c](const std::string& m) { c.Fail(m); });
}

// Writes only the state names, as plain strings; parameters, tracks and transitions are not
// included.
Json FieldCodec<AnimatorController>::Save(const AnimatorController& v) {
  Json states = Json::array();
  for (auto& s : v.states) states.push_back(s.name);
  return Json{{"states", states}};
}

}  // namespace eng
