// Scripted input for headless runs, read from a JSON list of timed entries:
//
//   [{"t": 0.5, "down": [540, 1500]},       pointer goes down at (540, 1500)
//    {"t": 0.6, "move": [640, 1500]},       moves while held
//    {"t": 1.5, "up": true},                goes up where it is ("up": [x, y] moves first)
//    {"frame": 150, "press": "BuyButton"},  an interface button, by object name
//    {"t": 3, "pause": true},               the application goes to the background
//    {"t": 5, "pause": false}]              and comes back
//
// Coordinates are screen pixels, y down from the top-left corner. "t" is run time in
// seconds (frames times the frame time): the entry applies in the first frame whose
// time has reached t. "frame" names the frame itself; the first frame is 1. Entries may
// come in any order; entries that fall in one frame apply in file order, so a down and
// an up in the same frame make a tap that is never held.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Input.h"

namespace eng {

struct InputScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct InputStep {
  enum class Kind { Down, Move, Up, Press, Pause };
  int64_t frame = 1;
  Kind kind = Kind::Down;
  Vec2 position{0};
  bool hasPosition = false;
  std::string button;
  bool pause = false;
  int entry = 0;  // counted from 1, for messages
};

class InputScript {
 public:
  InputScript() = default;
  // Throws InputScriptError naming the file and the entry.
  static InputScript Parse(const std::string& text, const std::string& fileName, float frameTime);
  static InputScript Load(const std::filesystem::path& file, float frameTime);

  const std::vector<InputStep>& steps() const { return steps_; }
  int64_t lastFrame() const { return steps_.empty() ? 0 : steps_.back().frame; }

 private:
  std::vector<InputStep> steps_;  // by frame, then file order
};

// Hands out the script's input frame by frame.
class InputPlayer {
 public:
  explicit InputPlayer(InputScript script = {}) : script_(std::move(script)) {}
  // The input of the given frame (1, 2, ...; call in increasing order). The pointer's
  // went-down and went-up flags last one frame; held and position carry on.
  InputFrame Frame(int64_t frame);
  // The application pause asked for by the entries of the last Frame call, if any.
  std::optional<bool> TakePause() { return std::exchange(pause_, std::nullopt); }

 private:
  void Apply(const InputStep& step, InputFrame& input);

  InputScript script_;
  size_t next_ = 0;
  PointerState pointer_;
  std::optional<bool> pause_;
};

}  // namespace eng
