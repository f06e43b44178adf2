// The program's command line.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/tidyisles/ExitStatus.h"

namespace tidy {

// Printed after a bad command line's message, in every mode.
inline constexpr const char* kUsageLine =
    "Usage: tidyisles --headless [--scene FILE | --level N] [options]; tidyisles --help lists them.\n";

// A bad command line; the message says what is wrong, without the usage text.
struct OptionsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// --dump PATH@FRAME: an object to print at the end of a frame.
struct DumpRequest {
  std::string path;  // "Root/Child", as Scene::Find takes it
  int64_t frame = 0;
};

struct Options {
  bool help = false;
  bool headless = false;

  // What to run: a scene file, or scene N of the scene list (scene 0 when neither).
  std::optional<std::filesystem::path> scene;
  std::optional<int> level;
  std::optional<std::filesystem::path> sceneList;  // else <assets>/scenes.json
  std::optional<std::filesystem::path> assets;     // else found next to the program
  std::optional<std::filesystem::path> prefs;      // else an in-memory store (headless)

  uint64_t seed = 1;
  int screenWidth = 1080;
  int screenHeight = 1920;
  bool phone = false;
  std::optional<std::string> language;  // the device language the game is told
  bool autoplay = false;                // a bot plays through the pointer and the buttons

  // Headless only.
  float dt = 1.0f / 60.0f;
  std::optional<double> seconds;
  std::optional<int64_t> frames;
  std::optional<std::filesystem::path> input;
  bool trace = false;
  std::vector<DumpRequest> dumps;
  std::optional<std::filesystem::path> audioOut;  // the run's sound as a WAV file

  static constexpr double kDefaultSeconds = 10;
  // About 190 days at 60 frames a second: longer is a mistake, not a run.
  static constexpr int64_t kMaxFrames = 1'000'000'000;
  // --frames, or --seconds (default 10) in whole frames of dt, rounded up.
  int64_t FrameCount() const;
};

// Accepts "--name value" and "--name=value". Throws OptionsError.
Options ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace tidy
