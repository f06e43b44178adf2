/*
 * Opens a window, lets the hooks build the game, then runs frames either in real time or as a
 * fixed count ending in a screenshot. Both ways go through Step, which passes the drawable's size
 * to the engine, runs a frame and draws it. failure_ is the shared switch: once it holds a
 * message, no more game work runs, the error screen is drawn in place of the game, and
 * failureStatus_ becomes the exit status. Setup must run before Play or Screenshot, since it
 * prepares the renderer and loads the game.
 */
#include "engine/platform/desktop/DesktopApp.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/PrimaryPointer.h"
#include "engine/platform/desktop/ErrorScreen.h"
#include "engine/platform/desktop/RumbleHaptics.h"
#include "engine/platform/desktop/Screenshot.h"
#include "engine/platform/desktop/SdlAudio.h"
#include "engine/platform/desktop/SdlEvents.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlRenderer.h"

namespace eng {

namespace {

void LogToStderr(Log& log) {
  log.AddSink([](const LogLine& line) {
    if (line.level == LogLevel::Info)
      std::fprintf(stderr, "%s\n", line.text.c_str());
    else
      std::fprintf(stderr, "%s: %s\n", LogLevelName(line.level), line.text.c_str());
  });
}

// Saved preferences and the platform info come with the game's set-up. A screenshot
// run plays no sound.
void ProvideServices(Engine& engine, bool sound) {
  engine.Provide<HapticsOutput>(std::make_shared<RumbleHaptics>());
  engine.Provide(std::make_shared<Audio>(engine, sound ? std::make_shared<SdlAudio>(engine.log()) : nullptr));
}

double Now() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

// Main-thread time per frame of a screenshot run, without the first frame (loading).
struct FrameCost {
  int64_t frames = 0;
  double engine = 0, gl = 0;
  void Add(double engineSeconds, double glSeconds) {
    // frames counts the skipped frame too, which is why Summary works with frames - 1.
    if (frames++ == 0) return;
    engine += engineSeconds;
    gl += glSeconds;
  }
  std::string Summary() const {
    // After three frames this divides by 2; a run of one frame divides by 1 rather than by zero
    // and reports zeros.
    const double n = double(std::max<int64_t>(frames - 1, 1));
    char line[160];
    std::snprintf(line, sizeof line, "Frame CPU: %.3f ms (engine %.3f ms, GL submission %.3f ms) over %lld frames",
                  (engine + gl) * 1000 / n, engine * 1000 / n, gl * 1000 / n, static_cast<long long>(frames - 1));
    return line;
  }
};

// One program run: the window, the engine and what went wrong, if anything.
class DesktopRun {
 public:
  DesktopRun(SdlWindow& window, const DesktopOptions& options, const GameHooks& game)
      : window_(window), options_(options), game_(game) {
    LogToStderr(engine_.log());
    ProvideServices(engine_, options.screenshot.empty());
  }

  void Setup() {
    std::string error;
    if (!gl_.Init(&error)) {
      failure_ = "The graphics driver can't draw the game: " + error;
      failureStatus_ = kExitNoWindow;
      engine_.log().Error(failure_);
    }
    // A failed Init has already filled failure_, so Guard skips the hooks.
    Guard("The game could not start", [&] {
      if (game_.setup) game_.setup(engine_);
      if (game_.start) game_.start(engine_);
    });
  }

  int Play() {
    SdlEvents events(window_, pointer_);
    FramePacer pacer;
    double last = Now();
    while (true) {
      const double wait = pacer.WaitBeforeFrame(Now(), engine_.time().targetFrameRate);
      // Drops the fraction of a millisecond: 15.9 ms sleeps for 15. The pacer works from due
      // times, so the difference does not build up. Pumping after the sleep lets the frame see
      // events that came during it.
      if (wait > 0) SDL_Delay(Uint32(wait * 1000));
      events.Pump();
      if (events.quitRequested()) break;
      if (auto pause = events.TakePauseChange()) engine_.SetApplicationPaused(*pause);
      if (engine_.applicationPaused()) {
        // A null event leaves what arrived in the queue for the next Pump.
        SDL_WaitEventTimeout(nullptr, 100);  // asleep until the window comes back
        // Without this the first frame after a pause would get the time spent asleep in its dt.
        last = Now();
        continue;
      }
      const double now = Now();
      InputFrame input;
      input.pointer = pointer_.TakeFrame();
      if (events.TakeAutoplayToggle()) autoplayOn_ = !autoplayOn_;
      if (autoplayOn_ && game_.autoplay) game_.autoplay(engine_, input);
      Step(float(now - last), input);
      last = now;
      window_.Present();
    }
    return failureStatus_;
  }

  int Screenshot() {
    // Stops at the first failure; frames count from 1, as the input script expects.
    for (int64_t frame = 1; frame <= options_.frames && failure_.empty(); ++frame) {
      InputFrame input = options_.input ? ToDrawable(options_.input(frame)) : InputFrame{};
      if (autoplayOn_ && game_.autoplay) game_.autoplay(engine_, input);
      Step(options_.frameTime, input);
    }
    // Needed when Setup failed, as no Step has drawn the error then.
    if (!failure_.empty()) errorScreen_.Draw(failure_, window_.drawableWidth(), window_.drawableHeight());
    if (failure_.empty()) engine_.log().Info(cost_.Summary());
    std::string error;
    // Read without a Present, since a swap may leave the back buffer undefined.
    if (!WritePng(options_.screenshot, ReadFramebuffer(window_.drawableWidth(), window_.drawableHeight()), error)) {
      engine_.log().Error("Screenshot failed: " + error);
      // A failure of the game outranks the unwritten file.
      return failure_.empty() ? kExitCantWrite : failureStatus_;
    }
    return failureStatus_;
  }

 private:
  // Scripted positions are in the --screen space; the engine's screen is the drawable.
  InputFrame ToDrawable(InputFrame input) const {
    const Screen& from = options_.inputScreen;
    // A zero size leaves positions as they are. A script for 360 wide on a 720 wide drawable turns
    // x = 90 into 180.
    if (from.width > 0 && from.height > 0) {
      input.pointer.position.x *= float(window_.drawableWidth()) / float(from.width);
      input.pointer.position.y *= float(window_.drawableHeight()) / float(from.height);
    }
    return input;
  }

  void Step(float dt, const InputFrame& input) {
    Screen& screen = engine_.screen();
    // Set before each frame, so a resized window reaches the engine in the same step.
    screen.width = window_.drawableWidth();
    screen.height = window_.drawableHeight();
    if (failure_.empty()) {
      Guard("A frame failed", [&] {
        const double start = Now();
        engine_.Frame(dt, input);
        const double drawStart = Now();
        Draw();
        cost_.Add(drawStart - start, Now() - drawStart);
      });
    }
    // Not an else: a frame that fails above is covered by the error in the same step.
    if (!failure_.empty()) errorScreen_.Draw(failure_, screen.width, screen.height);
  }

  void Draw() {
    const int w = engine_.screen().width, h = engine_.screen().height;
    glViewport(0, 0, w, h);
    if (auto* renderer = engine_.Get<Renderer>()) return gl_.Draw(*renderer, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  // Runs work; an exception stops the game and is shown instead of it.
  template <class F>
  void Guard(const char* what, F&& work) {
    // Keeps the first failure; later work is skipped, so its message and status are not
    // overwritten.
    if (!failure_.empty()) return;
    try {
      work();
    } catch (const std::exception& e) {
      Fail(what, e.what(), StatusOf(e));
    }
  }

  void Fail(const char* what, const std::string& message, int status) {
    failure_ = message;
    failureStatus_ = status;
    engine_.log().Error(std::string(what) + ": " + failure_);
  }

  SdlWindow& window_;
  const DesktopOptions& options_;
  const GameHooks& game_;
  Engine engine_;
  PrimaryPointer pointer_;
  bool autoplayOn_ = options_.autoplayOn;
  GlRenderer gl_;
  ErrorScreen errorScreen_;
  FrameCost cost_;
  std::string failure_;
  int failureStatus_ = 0;
};

}  // namespace

int RunDesktop(const DesktopOptions& options, const GameHooks& game) {
  std::unique_ptr<SdlWindow> window;
  try {
    WindowOptions windowOptions = options.window;
    if (!options.screenshot.empty()) windowOptions.vsync = false;
    window = std::make_unique<SdlWindow>(windowOptions);
  } catch (const WindowError& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    return kExitNoWindow;
  }
  // Declared after window and so destroyed before it, which keeps the window alive while the GL
  // objects are deleted.
  DesktopRun run(*window, options, game);
  run.Setup();
  return options.screenshot.empty() ? run.Play() : run.Screenshot();
}

}  // namespace eng
