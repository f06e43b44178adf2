/*
 * Carries out one run without a window, from parsed options to exit status. The checks of the
 * command line come first and end the run by throwing StartError; then the engine, its trace or
 * log sink and the game hooks are put together, and the loop starts the game and steps its frames.
 * One sound recorder is shared by the game's config and the closing check on its file. The hooks
 * and the dump callback hold references to Run's locals, so they may be called only while Run is
 * on the stack.
 */
#include "apps/tidyisles/HeadlessRun.h"

#include <optional>
#include <system_error>

#include "apps/autoplay/Autoplay.h"
#include "apps/tidyisles/ExitStatus.h"
#include "apps/tidyisles/GameSetup.h"
#include "apps/tidyisles/StartChecks.h"
#include "engine/platform/headless/AudioRecorder.h"
#include "engine/platform/headless/HeadlessLoop.h"
#include "engine/platform/headless/ObjectDump.h"
#include "engine/platform/headless/SampleEvents.h"
#include "engine/platform/headless/TraceWriter.h"
#include "engine/scene/SceneLoader.h"

namespace tidy {

namespace fs = std::filesystem;

namespace {

// An option that wasn't given becomes an empty path, which GameConfig takes as its default:
// scenes.json in the assets folder, and preferences kept in memory.
GameConfig ConfigFor(const Options& o, const fs::path& assets, std::shared_ptr<eng::AudioSink> audio) {
  GameConfig config;
  config.audioSink = std::move(audio);
  config.assetsDir = assets;
  config.sceneList = o.sceneList.value_or(fs::path());
  config.prefsFile = o.prefs.value_or(fs::path());
  config.seed = o.seed;
  config.screen.width = o.screenWidth;
  config.screen.height = o.screenHeight;
  config.platform.name = "headless";
  config.platform.isPhone = o.phone;
  if (o.language) config.platform.languages = {*o.language};
  return config;
}

void LoadFirstScene(eng::Engine& engine, const Options& o) {
  if (o.scene) return LoadSceneFileNow(engine, *o.scene);
  engine.LoadSceneNow(o.level.value_or(0));
}

eng::HeadlessLoop LoopFor(const Options& o, std::ostream& err) {
  eng::HeadlessLoop loop;
  loop.frameTime = o.dt;
  loop.frames = o.FrameCount();
  // Input or dumps beyond the last frame only earn a note and the run goes on. With 600 frames, a
  // dump at 600 passes silently and one at 601 is noted.
  if (o.input) {
    eng::InputScript script = eng::InputScript::Load(*o.input, o.dt);
    if (script.lastFrame() > loop.frames)
      err << "tidyisles: note: " << o.input->string() << " goes on to frame " << script.lastFrame()
          << ", after the run's last frame " << loop.frames << "\n";
    // The script is moved away here, so the note above has to read lastFrame() first.
    loop.input = eng::InputPlayer(std::move(script));
  }
  for (const DumpRequest& d : o.dumps)
    if (d.frame > loop.frames)
      err << "tidyisles: note: --dump " << d.path << "@" << d.frame << " is after the run's last frame " << loop.frames
          << "\n";
  return loop;
}

// The --dump records due at the engine's current frame, on the trace's stream.
void WriteDumps(eng::Engine& engine, const std::vector<DumpRequest>& dumps, std::ostream& out) {
  for (const DumpRequest& d : dumps)
    if (d.frame == engine.time().frameCount)
      out << eng::TraceWriter::Prefix(engine.time().frameCount, engine.gameTime()) << eng::DumpRecord(engine, d.path)
          << "\n";
}

std::shared_ptr<eng::AudioRecorder> RecorderFor(const Options& o) {
  // Without --audio-out there is still a recorder, just with no file, so Run can hand it to the
  // game and close it in either case.
  if (!o.audioOut) return std::make_shared<eng::AudioRecorder>();
  try {
    return std::make_shared<eng::AudioRecorder>(*o.audioOut);
  } catch (const std::runtime_error& e) {
    throw StartError{kExitUsage, std::string("--audio-out: ") + e.what()};
  }
}

int Run(const Options& o, const fs::path& programDir, std::ostream& out, std::ostream& err) {
  CheckPrefs(o);
  eng::HeadlessLoop loop = LoopFor(o, err);
  const auto recorder = RecorderFor(o);
  const GameConfig config = ConfigFor(o, ResolveAssets(o, programDir), recorder);
  // A --scene file bypasses the scene list. Without one, scene 0 is checked even when --level is
  // absent, because LoadFirstScene falls back to it.
  if (!o.scene) CheckLevel(o.level.value_or(0), config);

  eng::Engine engine;
  std::optional<eng::TraceWriter> trace;  // declared after the engine: detaches first
  // The trace or log sink is attached before loop.Start gets the hooks, so that what SetUpGame
  // logs isn't lost.
  if (o.trace)
    trace.emplace(engine, out);
  else
    engine.log().AddSink(
        [&err](const eng::LogLine& l) { err << eng::LogLevelName(l.level) << ": " << l.text << "\n"; });

  eng::RegisterSampleComponents(engine.registry());
  const eng::GameHooks game{
      .setup = [&](eng::Engine& e) { SetUpGame(e, config); },
      .start = [&](eng::Engine& e) { LoadFirstScene(e, o); },
      .autoplay = o.autoplay ? Autoplay{} : std::function<void(eng::Engine&, eng::InputFrame&)>(),
  };
  loop.Start(engine, game);
  // Frame 0 has its own call because afterFrame is set only after Start; without it a dump @0
  // would never be printed.
  if (!o.dumps.empty()) {
    WriteDumps(engine, o.dumps, out);
    loop.afterFrame = [&](eng::Engine& e) { WriteDumps(e, o.dumps, out); };
  }
  loop.Run(engine);
  out.flush();
  // A cut-off sound file is no success: the disk may have filled during the run.
  if (!recorder->Close()) {
    err << "tidyisles: --audio-out: " << recorder->error() << "\n";
    return kExitCantWrite;
  }
  return kExitOk;
}

}  // namespace

int RunHeadless(const Options& options, const fs::path& programDir, std::ostream& out, std::ostream& err) {
  return RunWithStatus(err, [&] { return Run(options, programDir, out, err); });
}

}  // namespace tidy
