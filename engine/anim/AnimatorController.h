// An animation controller asset: named parameters, states made of keyframed tracks, and
// transitions between states on those parameters. Written as JSON under assets/anim/
// and shared by every Animator that names it.
//
// {
//   "parameters": [{"name": "Walk", "type": "Bool"}, {"name": "Feedback", "type": "Trigger"},
//                  {"name": "Speed", "type": "Float", "default": 1}],
//   "defaultState": "Idle",                       (else the first state)
//   "states": [
//     {"name": "Idle", "loop": true, "length": 1, "speed": 1, "tracks": [
//       {"path": "Body", "property": "scale", "keys": [[0, [1, 1, 1]], [0.5, [1, 1.1, 1]], [1, [1, 1, 1]]]},
//       {"path": "Lid", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [-90, 0, 0]]]},
//       {"path": "Filler", "property": "color", "keys": [[0, "#ffffff"], [1, "#ff4040"]]},
//       {"path": "Spark", "property": "active", "keys": [[0, false], [0.5, true]]},
//       {"property": "blendShape", "index": 0, "keys": [[0, 0], [1, 100]]},
//       {"path": "Panel", "component": "RectTransform", "field": "anchoredPosition",
//        "keys": [[0, [0, 0]], [0.3, [0, -400]]], "interpolation": "smooth"}]},
//     ...],
//   "transitions": [
//     {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walk", "mode": "If"}], "duration": 0.1},
//     {"from": "Any", "to": "Hit", "conditions": [{"parameter": "Feedback", "mode": "If"}]},
//     {"from": "Hit", "to": "Idle", "exitTime": 1}]
// }
//
// Tracks act on the Animator's object or a descendant by path ("" is the object itself):
// local "position", local "rotation" (Euler degrees, blended as rotations), local
// "scale", "color" (the MeshRenderer's "_BaseColor", else the SpriteRenderer's or the
// TextLabel's colour), "emission" ("_EmissionColor"), "active" (stepped), "blendShape"
// (the SkinnedMeshRenderer's weight `index`), or any registered numeric, vector, colour
// or boolean field of a component by type name ("component" + "field"). Keys hold a
// time in seconds and a value (number, list of numbers, "#rrggbb" or true/false).
// Interpolation "linear" (default), "smooth" (eased between keys) or "step".
//
// Conditions: "If" (a true bool or a set trigger), "IfNot", "Greater", "Less",
// "Equals", "NotEqual" (with "threshold", for floats and ints). A transition fires when
// all its conditions hold and, if it has an exitTime, once the state's normalised time
// reaches it; a transition without conditions needs an exitTime (default 1). Triggers
// that a firing transition tests are used up. "Any" transitions are tested first; one
// re-enters the state it leads to ("canTransitionToSelf") by default only if it tests a
// trigger, so a pulse restarts on each trigger while a bool that stays true does not
// restart its state every frame. "duration"
// cross-fades over that many seconds.
#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace eng {

enum class AnimParamType : uint8_t { Float, Int, Bool, Trigger };
TIDY_ENUM_NAMES(AnimParamType, "Float", "Int", "Bool", "Trigger")

struct AnimParameter {
  std::string name;
  AnimParamType type = AnimParamType::Bool;
  float defaultValue = 0;  // bools and triggers: 0 or 1
};

enum class TrackProperty : uint8_t { Position, Rotation, Scale, Color, Emission, Active, BlendShape, Field };
enum class Interpolation : uint8_t { Linear, Smooth, Step };

struct AnimKey {
  float time = 0;
  Vec4 value{0};  // as many components as the property has; a rotation as a quaternion (x, y, z, w)
};

// A rotation in a key or a pose.
inline Vec4 PackRotation(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat UnpackRotation(Vec4 v) { return Quat(v.w, v.x, v.y, v.z); }

struct AnimTrack {
  std::string path;
  TrackProperty property = TrackProperty::Position;
  std::string component;  // Field tracks
  std::string field;
  int index = 0;         // BlendShape tracks
  int width = 3;         // value components: 1..4
  bool boolean = false;  // Active and boolean fields: stepped 0/1
  Interpolation interpolation = Interpolation::Linear;
  std::vector<AnimKey> keys;  // sorted by time

  Vec4 Sample(float time) const;
  // The same sample, starting the key search where the last one, in `key`, ended: an
  // animator playing forward finds its keys without a search.
  Vec4 Sample(float time, uint32_t& key) const {
    if (keys.empty()) return Vec4(0);
    if (!(time > keys.front().time)) return keys.front().value;  // NaN too: no key frames it
    if (time >= keys.back().time) return keys.back().value;
    // The last key at or before the time and the first after it, as the search finds
    // them: last frame's pair, else the next, else a search.
    size_t i = key;
    if (!Frame(i, time) && !Frame(++i, time)) i = Search(time);
    key = static_cast<uint32_t>(i);
    return Between(i, time);
  }
  // Works out once what every sample of a rotation track would between each pair of
  // keys (the parser does it); samples come out the same, for less.
  void Prepare();
  // Tracks bound to the same thing share a binding.
  bool SameTarget(const AnimTrack& o) const {
    return path == o.path && property == o.property && component == o.component && field == o.field && index == o.index;
  }

 private:
  bool Frame(size_t i, float time) const {
    return i + 1 < keys.size() && keys[i].time <= time && time < keys[i + 1].time;
  }
  size_t Search(float time) const;  // for a time strictly inside the keys
  Vec4 Between(size_t i, float time) const;
  // Between key i and i + 1 of a rotation track: the far end on the near side of the
  // sphere, and the arc's angle and its sine.
  struct Arc {
    Quat to;
    float angle = 0, sinAngle = 0;
    bool straight = false;  // so short that the ends are blended linearly
  };
  std::vector<Arc> arcs;
};

struct AnimState {
  std::string name;
  std::vector<AnimTrack> tracks;
  float length = 0;  // seconds; 0: the last key's time
  bool loop = false;
  float speed = 1;
  std::string speedParameter;    // a float parameter that multiplies speed
  int speedParameterIndex = -1;  // found once, not by name every frame
};

enum class ConditionMode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };
TIDY_ENUM_NAMES(ConditionMode, "If", "IfNot", "Greater", "Less", "Equals", "NotEqual")

struct AnimCondition {
  int parameter = -1;  // index into parameters
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

struct AnimTransition {
  int from = -1;  // state index; -1 is "Any"
  int to = 0;
  std::vector<AnimCondition> conditions;
  float exitTime = -1;  // normalised; negative: none
  float duration = 0;   // seconds of cross-fade
  bool canTransitionToSelf = false;
};

class AnimatorController {
 public:
  std::vector<AnimParameter> parameters;
  std::vector<AnimState> states;
  std::vector<AnimTransition> transitions;
  int defaultState = 0;

  int FindParameter(std::string_view name) const;
  int FindState(std::string_view name) const;
  // Parses the JSON form; throws std::invalid_argument naming the bad part.
  static AnimatorController FromJson(const Json& j);
  // Same, reporting through fail (which must not return).
  static void Parse(const Json& j, AnimatorController& out, const std::function<void(const std::string&)>& fail);

  // Warn once per name and controller, whichever animator asks.
  bool FirstWarning(const std::string& key) const { return warned_.insert(key).second; }

 private:
  mutable std::unordered_set<std::string> warned_;
};

// Controllers load from a path (assets/anim/X.json, shared) or inline.
template <>
struct FieldCodec<AnimatorController> {
  static void Load(const Json& j, AnimatorController& v, LoadContext& c);
  static Json Save(const AnimatorController& v);
  static void Copy(AnimatorController& dst, const AnimatorController& src, const RemapContext&) { dst = src; }
};

}  // namespace eng
