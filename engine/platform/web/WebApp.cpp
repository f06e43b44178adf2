#include "engine/platform/web/WebApp.h"

#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/SpokenSummary.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/web/WebAudio.h"
#include "engine/platform/web/WebCanvas.h"
#include "engine/platform/web/WebHaptics.h"
#include "engine/platform/web/WebInput.h"
#include "engine/platform/web/WebPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneScaler.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/scene/StringTable.h"
#include "engine/ui/ShownButtons.h"

namespace eng {

namespace {

// Depends on the numeric values of the log levels: 2 goes to the error console, 1 to warnings and
// the rest to the plain log.
EM_JS(void, tidy_console, (int level, const char* text), {
  const line = UTF8ToString(text);
  if (level == 2) console.error(line);
  else if (level == 1) console.warn(line);
  else console.log(line);
});

// The writable state stays on Module for the two functions below. The frozen object on window
// hands out only plain values and copies, so a script can't change the counters through it.
EM_JS(void, tidy_test_install, (), {
  const state = { frameCount: 0, player: null, trace: [], traceTotal: 0, drawCalls: 0, frameCpuMs: 0, drawCpuMs: 0, renderScale: 1,
                  cpuTotalMs: 0, drawTotalMs: 0 };
  Module.tidyState = state;
  window.tidyTest = Object.freeze({
    get frameCount() { return state.frameCount; },
    get playerPosition() { return state.player ? Object.assign({}, state.player) : null; },
    get drawCalls() { return state.drawCalls; },
    get frameCpuMs() { return state.frameCpuMs; },
    get drawCpuMs() { return state.drawCpuMs; },
    get audioState() { return Module.tidyAudio && Module.tidyAudio.ctx ? Module.tidyAudio.ctx.state : 'none'; },
    get renderScale() { return state.renderScale; },
    get cpuTotalMs() { return state.cpuTotalMs; },
    get drawTotalMs() { return state.drawTotalMs; },
    // The last lines of the trace, and how many there have been: a script reading every
    // frame takes the newest traceTotal - (the total it saw) lines.
    traceLines: function() { return state.trace.slice(); },
    get traceTotal() { return state.traceTotal; },
  });
});

EM_JS(void, tidy_test_trace, (const char* text), {
  const trace = Module.tidyState.trace;
  trace.push(UTF8ToString(text));
  Module.tidyState.traceTotal++;
  if (trace.length > 50) trace.shift();
});

// The frame number travels as a double because a 64-bit integer does not reach JavaScript as an
// ordinary number.
EM_JS(void, tidy_test_frame,
      (double frame, int hasPlayer, double x, double y, double z, int drawCalls, double cpuMs, double drawMs,
       double scale, double cpuTotalMs, double drawTotalMs), {
  const s = Module.tidyState;
  s.renderScale = scale;
  s.cpuTotalMs = cpuTotalMs;
  s.drawTotalMs = drawTotalMs;
  s.frameCount = frame;
  s.player = hasPlayer ? { x: x, y: y, z: z } : null;
  s.drawCalls = drawCalls;
  s.frameCpuMs = cpuMs;
  s.drawCpuMs = drawMs;
});

EM_JS(void, tidy_page_progress, (double fraction), {
  if (window.tidyPage) window.tidyPage.progress(fraction);
});

EM_JS(void, tidy_page_first_frame, (), {
  if (window.tidyPage) window.tidyPage.firstFrame();
});

EM_JS(void, tidy_page_error, (const char* text), {
  const message = UTF8ToString(text);
  if (window.tidyPage) window.tidyPage.showError(message);
  else document.body.textContent = message;
});

EM_JS(int, tidy_page_turned, (), {
  return window.tidyPage && window.tidyPage.turned() ? 1 : 0;
});

// The page's own buttons for the game's, one per line: name, 1 if pressable, label, split by tabs.
EM_JS(void, tidy_page_buttons, (const char* text), {
  if (window.tidyPage && window.tidyPage.buttons) window.tidyPage.buttons(UTF8ToString(text));
});

EM_JS(void, tidy_page_summary, (const char* text), {
  if (window.tidyPage && window.tidyPage.summary) window.tidyPage.summary(UTF8ToString(text));
});

EM_JS(void, tidy_page_language, (const char* code), {
  if (window.tidyPage && window.tidyPage.language) window.tidyPage.language(UTF8ToString(code));
});

// The names of the page buttons pressed since the last frame, one per line, as for the
// languages below: the size first, then the text.
EM_JS(int, tidy_page_presses_size, (), {
  const presses = window.tidyPage && window.tidyPage.presses ? window.tidyPage.presses : [];
  return presses.length ? lengthBytesUTF8(presses.join("\n")) + 1 : 0;
});
EM_JS(void, tidy_page_take_presses, (char* out, int size), {
  stringToUTF8(window.tidyPage.presses.join("\n"), out, size);
  window.tidyPage.presses.length = 0;
});

// A mobile flag that is false or absent does not settle it; the user agent string is still tested.
EM_JS(int, tidy_phone_browser, (), {
  const data = navigator.userAgentData;
  if (data && data.mobile) return 1;
  const ua = navigator.userAgent || "";
  // iPadOS says it is a Mac; its touch points give it away.
  return /Android|iPhone|iPad|iPod/i.test(ua) || (/Macintosh/.test(ua) && navigator.maxTouchPoints > 1) ? 1 : 0;
});

// The browser's languages, most wanted first, one per line: the bytes it takes (with the
// terminator), then the text into a buffer of that size. (This toolchain's JavaScript
// library leaves out stringToNewUTF8 unless asked for at the link.)
EM_JS(int, tidy_browser_languages_size, (), {
  const list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
  return lengthBytesUTF8(list.join("\n")) + 1;
});
EM_JS(void, tidy_browser_languages, (char* out, int size), {
  const list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
  stringToUTF8(list.join("\n"), out, size);
});

// Only digits with an optional minus sign are accepted, so an empty value or 1.5 gives the
// fallback. A number out of range is not clamped: with a range of 1 to 5, 9 gives the fallback,
// not 5.
EM_JS(int, tidy_page_parameter, (const char* name, int fallback, int low, int high), {
  const text = new URLSearchParams(window.location.search).get(UTF8ToString(name));
  if (text === null || !/^-?[0-9]+$/.test(text)) return fallback;
  const n = Number(text);
  return n >= low && n <= high ? n : fallback;
});

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    if (end > at) lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

std::vector<std::string> TakePagePresses() {
  const int size = tidy_page_presses_size();
  if (size <= 0) return {};
  std::string text(static_cast<size_t>(size), '\0');
  tidy_page_take_presses(text.data(), size);
  text.resize(std::strlen(text.c_str()));
  return Lines(text);
}

// Keeps the page's buttons, its spoken summary and its language in step with the game,
// telling the page only what changed. The buttons are looked at every few frames: a
// panel opens in a tap, and the hit tests are not free.
class PageMirror {
 public:
  void Update(Engine& engine) {
    if (++frames_ % 8 == 0) Send(ButtonsText(engine), buttons_, &tidy_page_buttons);
    if (const auto* summary = engine.Get<SpokenSummary>()) Send(summary->text, summary_, &tidy_page_summary);
    if (const auto* table = engine.Get<StringTable>()) Send(table->language(), language_, &tidy_page_language);
  }

 private:
  static std::string ButtonsText(Engine& engine) {
    std::string text;
    for (const ShownButton& b : ShownButtons(engine)) text += b.name + '\t' + (b.interactable ? "1" : "0") + '\t' + b.label + '\n';
    return text;
  }
  static void Send(const std::string& now, std::string& sent, void (*send)(const char*)) {
    if (now == sent) return;
    sent = now;
    send(now.c_str());
  }
  int64_t frames_ = 0;
  std::string buttons_, summary_, language_;
};

// The running game; the browser holds it through the frame callback.
class WebRun {
 public:
  explicit WebRun(WebGame game) : game_(std::move(game)), input_(pointer_) {
    engine_.log().AddSink([](const LogLine& line) {
      tidy_console(int(line.level), line.text.c_str());
      tidy_test_trace((std::string(LogLevelName(line.level)) + ": " + line.text).c_str());
    });
    engine_.trace = [](const std::string& line) { tidy_test_trace(line.c_str()); };
    ProvideServices();
  }

  // The start runs a step an animation frame, so the page stays responsive and its
  // loading bar moves between them: the shaders, the game's set-up, the first scene.
  void Start() { emscripten_request_animation_frame(&WebRun::StartStep, this); }

 private:
  static EM_BOOL StartStep(double, void* user) {
    auto* run = static_cast<WebRun*>(user);
    if (run->StartNext()) emscripten_request_animation_frame(&WebRun::StartStep, run);
    return EM_FALSE;
  }

  // One step of the start; false when it is over (or failed).
  bool StartNext() {
    switch (startStep_++) {
      case 0: {
        std::string error;
        if (!gl_.Init(&error)) {
          failed_ = true;
          engine_.log().Error("WebGL can't run the game's shaders: " + error);
          tidy_page_error("page.no_graphics");  // the page words it in the player's language
          return false;
        }
        tidy_page_progress(0.96);
        return true;
      }
      case 1:
        Guard([&] {
          game_.hooks.setup(engine_);
          engine_.Provide<Prefs>(std::make_shared<WebPrefs>(engine_.log()));
        });
        tidy_page_progress(0.98);
        return !failed_;
      default:
        Guard([&] { game_.hooks.start(engine_); });
        if (!failed_) emscripten_request_animation_frame_loop(&WebRun::Tick, this);
        return false;
    }
  }

  void ProvideServices() {
    engine_.Provide<HapticsOutput>(std::make_shared<WebHaptics>());
    engine_.Provide(std::make_shared<Audio>(engine_, std::make_shared<WebAudio>()));
    engine_.Provide(std::make_shared<SpokenSummary>());
    emscripten_set_visibilitychange_callback(this, EM_FALSE, &WebRun::VisibilityChanged);
  }

  // Hidden: the game is paused at once (no frames come while hidden anyway); shown: the
  // next frame continues from there, one frame's time later.
  static EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
    auto* run = static_cast<WebRun*>(user);
    run->hidden_ = event->hidden != 0;
    run->ApplyPause();
    return EM_FALSE;
  }

  // A phone held sideways pauses the game like a hidden page: its sound stops too.
  void ApplyPause() {
    const bool paused = hidden_ || turned_;
    Guard([&] { engine_.SetApplicationPaused(paused); });
    if (!paused) lastMs_ = -1;
  }

  static EM_BOOL Tick(double nowMs, void* user) { return static_cast<WebRun*>(user)->Frame(nowMs) ? EM_TRUE : EM_FALSE; }

  // One display refresh; false stops the loop.
  bool Frame(double nowMs) {
    if (canvas_.contextLost()) return true;
    if (const bool turned = tidy_page_turned() != 0; turned != turned_) {
      turned_ = turned;
      ApplyPause();
    }
    if (turned_) return true;
    if (canvas_.TakeRestored() && !Reconnect()) return false;
    if (!pacer_.FrameDue(nowMs / 1000.0, engine_.time().targetFrameRate)) return true;
    const float dt = lastMs_ < 0 ? 1.0f / 60.0f : float((nowMs - lastMs_) / 1000.0);
    lastMs_ = nowMs;
    const double targetMs = 1000.0 / (engine_.time().targetFrameRate > 0 ? engine_.time().targetFrameRate : 60);
    if (!canvas_.FitToScreen()) return true;
    gl_.SetSceneScale(scaler_.Update(dt * 1000.0, targetMs, canvas_.width(), canvas_.height(),
                                     emscripten_get_device_pixel_ratio()));
    Screen& screen = engine_.screen();
    screen.width = canvas_.width();
    screen.height = canvas_.height();
    const float* safe = canvas_.safeArea();
    screen.safeLeft = safe[0], screen.safeTop = safe[1], screen.safeRight = safe[2], screen.safeBottom = safe[3];
    InputFrame input;
    input.pointer = pointer_.TakeFrame();
    input.pressedButtons = TakePagePresses();
    if (game_.hooks.autoplay) game_.hooks.autoplay(engine_, input);
    const double started = emscripten_get_now();
    double drawStarted = started;
    Guard([&] {
      engine_.Frame(dt, input);
      mirror_.Update(engine_);
      drawStarted = emscripten_get_now();
      Draw();
    });
    if (failed_) return false;
    const double now = emscripten_get_now();
    Publish(now - started, now - drawStarted);
    return true;
  }

  void Draw() {
    glViewport(0, 0, canvas_.width(), canvas_.height());
    // With no renderer provided, the canvas is cleared to black instead.
    if (auto* renderer = engine_.Get<Renderer>()) return gl_.Draw(*renderer, canvas_.width(), canvas_.height());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  // The browser gave back a lost context: upload everything again, or failing that
  // start the page afresh (the save is in storage already).
  bool Reconnect() {
    // The GL objects died with the old context, so the renderer is told of the loss before it is
    // set up again.
    gl_.ContextLost();
    std::string error;
    if (gl_.Init(&error)) return true;
    engine_.log().Error("The restored WebGL context is unusable (" + error + "); reloading");
    EM_ASM({ window.location.reload(); });
    return false;
  }

  // Frame times are averaged over the last few dozen frames, leaving out the first
  // ones (the scene load, shader compiles); the totals let a script time any window.
  void Publish(double cpuMs, double drawMs) {
    constexpr int64_t kSettling = 10;
    // frames_ is still the count before this frame, so the first eleven calls store the raw time
    // and the average starts from the last of them. After that a new frame weighs 5%: an average
    // of 10 ms and a frame of 30 ms give 11 ms.
    cpuMs_ = frames_ <= kSettling ? cpuMs : cpuMs_ * 0.95 + cpuMs * 0.05;
    drawMs_ = frames_ <= kSettling ? drawMs : drawMs_ * 0.95 + drawMs * 0.05;
    cpuTotalMs_ += cpuMs;
    drawTotalMs_ += drawMs;
    const std::optional<Vec3> player = game_.playerPosition ? game_.playerPosition(engine_) : std::nullopt;
    const Vec3 p = player.value_or(Vec3(0));
    // The count goes up here, so the page sees the first frame as 1 and the check below fires
    // once, after that frame has been drawn.
    tidy_test_frame(double(++frames_), player.has_value(), p.x, p.y, p.z, gl_.drawCallsLastFrame(), cpuMs_, drawMs_,
                    gl_.sceneScale(), cpuTotalMs_, drawTotalMs_);
    if (frames_ == 1) tidy_page_first_frame();
  }

  // Runs work; an exception stops the game and the page shows it.
  template <class F>
  void Guard(F&& work) {
    // The visibility callback can still arrive after the loop has ended; this keeps it from
    // touching a stopped game.
    if (failed_) return;
    try {
      work();
    } catch (const std::exception& e) {
      failed_ = true;
      engine_.log().Error(std::string("The game stopped: ") + e.what());
      tidy_page_error(e.what());
    }
  }

  WebGame game_;
  Engine engine_;
  WebCanvas canvas_;
  GlRenderer gl_;
  SceneScaler scaler_;
  PrimaryPointer pointer_;
  WebInput input_;
  FramePacer pacer_;
  PageMirror mirror_;
  double lastMs_ = -1;
  int64_t frames_ = 0;
  double cpuMs_ = 0;
  double drawMs_ = 0;
  double cpuTotalMs_ = 0, drawTotalMs_ = 0;
  bool failed_ = false;
  int startStep_ = 0;
  bool hidden_ = false;
  bool turned_ = false;
};

}  // namespace

bool RunningInPhoneBrowser() { return tidy_phone_browser() != 0; }

std::vector<std::string> BrowserLanguages() {
  std::string rest(static_cast<size_t>(std::max(tidy_browser_languages_size(), 1)), '\0');
  tidy_browser_languages(rest.data(), static_cast<int>(rest.size()));
  rest.resize(std::strlen(rest.c_str()));
  return Lines(rest);
}

int PageParameter(const char* name, int fallback, int low, int high) {
  return tidy_page_parameter(name, fallback, low, high);
}

void RunWeb(WebGame game) {
  tidy_test_install();
  // Static so that it outlives this call, since the browser's callbacks hold its address.
  static std::unique_ptr<WebRun> run;
  try {
    run = std::make_unique<WebRun>(std::move(game));
  } catch (const CanvasError& e) {
    tidy_page_error(e.what());
    return;
  }
  run->Start();
}

}  // namespace eng
