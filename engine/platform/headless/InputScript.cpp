/*
 * Turns a JSON script into steps sorted by frame, then plays them back as per-frame input. Parse
 * reads each entry through EntryReader, sorts the steps and checks the pointer's order, so
 * InputPlayer can apply them without checking again. The player walks the sorted list once with a
 * forward-only index and carries the pointer's state from frame to frame. Errors in the script
 * surface as InputScriptError before any frame is played.
 */
#include "engine/platform/headless/InputScript.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FileBytes.h"
#include "engine/core/JsonReader.h"

namespace eng {

namespace {

// Pointer positions far off any screen are a mistake, and would overflow as floats.
constexpr double kMaxCoordinate = 1e6;

const char* KindName(InputStep::Kind kind) {
  switch (kind) {
    case InputStep::Kind::Down:
      return "down";
    case InputStep::Kind::Move:
      return "move";
    case InputStep::Kind::Up:
      return "up";
    case InputStep::Kind::Press:
      return "press";
    case InputStep::Kind::Pause:
      return "pause";
  }
  return "?";
}

// Reads one entry; `fail` throws with the file and entry in front of the message.
class EntryReader {
 public:
  EntryReader(const std::string& fileName, int entry, float frameTime)
      : fileName_(fileName), entry_(entry), frameTime_(frameTime) {}

  InputStep Read(const Json& j) {
    if (!j.is_object()) Fail("expected an object like {\"t\": 0.5, \"down\": [540, 1500]}, got " + j.dump());
    InputStep step;
    step.entry = entry_;
    step.frame = ReadWhen(j);
    ReadAction(j, step);
    return step;
  }

  // Never returns, and the readers depend on that: after a failed check they use the value without
  // testing it again.
  [[noreturn]] void Fail(const std::string& message) const {
    throw InputScriptError(fileName_ + ": entry " + std::to_string(entry_) + ": " + message);
  }

 private:
  int64_t ReadWhen(const Json& j) {
    const bool hasTime = j.contains("t"), hasFrame = j.contains("frame");
    // Equal flags mean both keys are present or both are missing.
    if (hasTime == hasFrame) Fail("give either \"t\" (seconds) or \"frame\", not both and not neither");
    if (hasFrame) {
      const Json& f = j["frame"];
      if (!f.is_number_integer() || f.get<int64_t>() < 1)
        Fail("\"frame\" must be a whole number from 1, got " + f.dump());
      return f.get<int64_t>();
    }
    const Json& t = j["t"];
    if (!t.is_number() || t.get<double>() < 0) Fail("\"t\" must be a number of seconds from 0, got " + t.dump());
    // The first frame whose time (frame * frameTime) reaches t; a hair of slack so that
    // t = 0.5 at 60 frames a second lands on frame 30 despite rounding.
    const double frames = std::ceil(t.get<double>() / frameTime_ - 1e-6);
    // Tested before the cast, because converting a double outside int64_t's range is undefined.
    if (frames > 1e15) Fail("\"t\" is too far in the future: " + t.dump());
    // An entry at t = 0 computes frame 0 and is raised to 1, the first frame. At 60 frames a
    // second, t = 0.51 gives 30.6 and lands on frame 31.
    return std::max<int64_t>(1, static_cast<int64_t>(frames));
  }

  void ReadAction(const Json& j, InputStep& step) {
    // Counting instead of stopping at the first action lets the check after the loop reject both
    // an entry with only a time (0) and one with "down" and "up" together (2).
    int actions = 0;
    for (auto& [key, value] : j.items()) {
      if (key == "t" || key == "frame") continue;
      ++actions;
      if (key == "down") {
        step.kind = InputStep::Kind::Down;
        ReadPosition(value, key, step);
      } else if (key == "move") {
        step.kind = InputStep::Kind::Move;
        ReadPosition(value, key, step);
      } else if (key == "up") {
        step.kind = InputStep::Kind::Up;
        // A plain true leaves hasPosition unset, so the pointer goes up where it is. Anything else
        // must be a position, which means "up": false is rejected.
        if (!value.is_boolean() || !value.get<bool>()) ReadPosition(value, key, step);
      } else if (key == "press") {
        step.kind = InputStep::Kind::Press;
        if (!value.is_string() || value.get<std::string>().empty())
          Fail("\"press\" must name a button object, got " + value.dump());
        step.button = value.get<std::string>();
      } else if (key == "pause") {
        step.kind = InputStep::Kind::Pause;
        if (!value.is_boolean())
          Fail("\"pause\" must be true (to the background) or false (back), got " + value.dump());
        step.pause = value.get<bool>();
      } else {
        Fail("unknown key \"" + key + "\" (expected t, frame, down, move, up, press or pause)");
      }
    }
    if (actions != 1) Fail("give exactly one of down, move, up, press or pause");
  }

  void ReadPosition(const Json& value, const std::string& key, InputStep& step) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
      Fail("\"" + key + "\" must be a screen position [x, y]" + (key == "up" ? " or true" : "") + ", got " +
           value.dump());
    // The range is tested on the doubles, before they are narrowed to float. The negated
    // comparison would also reject a NaN.
    for (const Json& c : value)
      if (!(std::abs(c.get<double>()) <= kMaxCoordinate))
        Fail("\"" + key + "\" is off any screen (at most 1e6 pixels either way), got " + value.dump());
    step.position = Vec2(value[0].get<float>(), value[1].get<float>());
    step.hasPosition = true;
  }

  // Held by reference, so the string must outlive the reader; Parse uses each reader within a
  // single expression.
  const std::string& fileName_;
  int entry_;
  float frameTime_;
};

Json ParseJson(const std::string& text, const std::string& fileName) {
  try {
    return ReadJson(text);
  } catch (const JsonReadError& e) {
    throw InputScriptError(fileName + ": " + e.what());
  }
}

// Pointer steps must make sense in order: down, then moves, then up.
void CheckPointerOrder(const std::vector<InputStep>& steps, const std::string& fileName) {
  bool held = false;
  for (const InputStep& s : steps) {
    // Button presses and pauses leave the pointer alone, so they may fall anywhere, even mid-drag.
    if (s.kind == InputStep::Kind::Press || s.kind == InputStep::Kind::Pause) continue;
    // Move and Up need a held pointer, Down a free one. A second "down" without an "up" between
    // finds held true but wantsHeld false, and throws.
    const bool wantsHeld = s.kind != InputStep::Kind::Down;
    if (held != wantsHeld) {
      throw InputScriptError(fileName + ": entry " + std::to_string(s.entry) + ": \"" + KindName(s.kind) +
                             "\" at frame " + std::to_string(s.frame) + " while the pointer is " +
                             (held ? "already down" : "up"));
    }
    held = s.kind != InputStep::Kind::Up;
  }
}

}  // namespace

InputScript InputScript::Parse(const std::string& text, const std::string& fileName, float frameTime) {
  const Json root = ParseJson(text, fileName);
  if (!root.is_array())
    throw InputScriptError(fileName + ": expected a list of entries like [{\"t\": 0.5, \"down\": [540, 1500]}]");
  InputScript script;
  int entry = 0;
  // Entries are numbered before sorting, so messages give the position in the file.
  for (const Json& j : root) script.steps_.push_back(EntryReader(fileName, ++entry, frameTime).Read(j));
  // Stability keeps file order within a frame: a down and an up both on frame 30 must not swap, or
  // the order check that follows would reject them.
  std::stable_sort(script.steps_.begin(), script.steps_.end(),
                   [](const InputStep& a, const InputStep& b) { return a.frame < b.frame; });
  CheckPointerOrder(script.steps_, fileName);
  return script;
}

InputScript InputScript::Load(const std::filesystem::path& file, float frameTime) {
  std::string text, error;
  // Bounded while reading: a FIFO or a device has no size to check first.
  if (!ReadFileBytes(file, text, JsonLimits{}.maxBytes, error))
    throw InputScriptError(file.string() + ": can't read the input file: " + error);
  return Parse(text, file.string(), frameTime);
}

// Clears the one-frame flags, then applies every step due by this frame. Steps from skipped frames
// are caught up here instead of lost, and a step already applied is not replayed.
InputFrame InputPlayer::Frame(int64_t frame) {
  InputFrame input;
  pointer_.down = pointer_.up = false;
  const auto& steps = script_.steps();
  while (next_ < steps.size() && steps[next_].frame <= frame) Apply(steps[next_++], input);
  input.pointer = pointer_;
  return input;
}

void InputPlayer::Apply(const InputStep& step, InputFrame& input) {
  // The position is set before the action, so an "up" with coordinates is released at the new
  // spot.
  if (step.hasPosition) pointer_.position = step.position;
  switch (step.kind) {
    case InputStep::Kind::Down:
      // If an up follows in the same frame, the result has down and up both true and held false.
      pointer_.down = pointer_.held = true;
      break;
    case InputStep::Kind::Move:
      break;
    case InputStep::Kind::Up:
      pointer_.up = true;
      pointer_.held = false;
      break;
    case InputStep::Kind::Press:
      input.pressedButtons.push_back(step.button);
      break;
    case InputStep::Kind::Pause:
      // Kept until TakePause collects it; with two pause entries in one frame, the later one wins.
      pause_ = step.pause;
      break;
  }
}

}  // namespace eng
