#include "apps/tidyisles/DesktopProgram.h"

#include <algorithm>
#include <cstdlib>

#include "apps/autoplay/Autoplay.h"
#include "apps/tidyisles/ExitStatus.h"
#include "apps/tidyisles/GameSetup.h"
#include "apps/tidyisles/Options.h"
#include "apps/tidyisles/StartChecks.h"
#include "engine/platform/TestScene.h"
#include "engine/platform/desktop/DesktopApp.h"
#include "engine/platform/headless/InputScript.h"
#include "engine/prefs/FilePrefs.h"
#include "engine/scene/SceneLoader.h"

namespace tidy {

namespace fs = std::filesystem;

namespace {

constexpr int64_t kDefaultScreenshotFrames = 60;

bool Has(const std::vector<std::string>& args, const std::string& flag) {
  return std::any_of(args.begin(), args.end(),
                     [&](const std::string& a) { return a == flag || a.starts_with(flag + "="); });
}

// Takes "--screenshot FILE" (or "--screenshot=FILE") out of args.
fs::path TakeScreenshotPath(std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i].starts_with("--screenshot=")) {
      fs::path file = args[i].substr(13);
      args.erase(args.begin() + i);
      if (file.empty()) throw OptionsError("--screenshot wants a PNG file name");
      return file;
    }
    if (args[i] == "--screenshot") {
      if (i + 1 >= args.size()) throw OptionsError("--screenshot needs a value");
      fs::path file = args[i + 1];
      args.erase(args.begin() + i, args.begin() + i + 2);
      return file;
    }
  }
  return {};
}

// The locale's languages, most wanted first, as the C library reads them: LANGUAGE's
// list, then LC_ALL, LC_MESSAGES and LANG.
std::vector<std::string> LocaleLanguages() {
  std::vector<std::string> tags;
  if (const char* list = std::getenv("LANGUAGE")) {
    std::string rest = list;
    for (size_t at = 0; at <= rest.size();) {
      const size_t end = std::min(rest.find(':', at), rest.size());
      if (end > at) tags.push_back(rest.substr(at, end - at));
      at = end + 1;
    }
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(name); value && *value) tags.emplace_back(value);
  return tags;
}

GameConfig ConfigFor(const Options& o, const fs::path& programDir) {
  GameConfig config;
  config.assetsDir = ResolveAssets(o, programDir);
  config.sceneList = o.sceneList.value_or(fs::path());
  // A player's progress lives in their data folder; a screenshot run keeps none unless asked.
  config.prefsFile = o.prefs.value_or(o.headless ? fs::path() : eng::FilePrefs::DefaultPath());
  config.seed = o.seed;
  config.platform.name = "desktop";
  config.platform.isPhone = o.phone;
  config.platform.languages = o.language ? std::vector<std::string>{*o.language} : LocaleLanguages();
  return config;
}

// The scene the command line names; the built-in test scene while the game has none.
bool WantsTestScene(const Options& o, const GameConfig& config) {
  return !o.scene && !o.level && SceneListFor(config).empty();
}

void LoadFirstScene(eng::Engine& engine, const Options& o) {
  if (o.scene) return LoadSceneFileNow(engine, *o.scene);
  if (engine.sceneCount() == 0 && !o.level) {
    engine.log().Warning("No scene list in the assets folder: showing the test scene");
    return eng::BuildTestScene(engine.NewScene("TestScene"));
  }
  engine.LoadSceneNow(o.level.value_or(0));
}

eng::DesktopOptions DesktopOptionsFor(const Options& o, fs::path screenshot) {
  eng::DesktopOptions d;
  d.screenshot = std::move(screenshot);
  // The window is half the screen the interface assumes: 1080x1920 opens at 540x960,
  // and --screen picks other phone shapes (9:19.5, 3:4) for a look or a screenshot.
  d.window.width = std::max(1, o.screenWidth / 2);
  d.window.height = std::max(1, o.screenHeight / 2);
  d.frameTime = o.dt;
  // Without --frames or --seconds, one second: the start-up scene has handed over to
  // the level by then.
  d.frames = o.seconds || o.frames ? std::max<int64_t>(1, o.FrameCount()) : kDefaultScreenshotFrames;
  if (o.input) {
    auto player = std::make_shared<eng::InputPlayer>(eng::InputScript::Load(*o.input, o.dt));
    d.input = [player](int64_t frame) { return player->Frame(frame); };
    d.inputScreen = {o.screenWidth, o.screenHeight};
  }
  d.autoplayOn = o.autoplay;
  return d;
}

}  // namespace

bool WantsWindow(const std::vector<std::string>& args) {
  if (Has(args, "--help") || Has(args, "-h")) return false;
  return Has(args, "--screenshot") || !Has(args, "--headless");
}

int RunDesktopProgram(const std::vector<std::string>& argsIn, const fs::path& programDir, std::ostream& err) {
  std::vector<std::string> args = argsIn;
  Options options;
  eng::DesktopOptions desktop;
  GameConfig config;
  // Everything the command line can get wrong is found before the window opens, with
  // the headless runner's status and message.
  const int status = RunWithStatus(err, [&] {
    fs::path screenshot = TakeScreenshotPath(args);
    // A screenshot run takes the headless runner's timing and input options.
    if (!screenshot.empty() && !Has(args, "--headless")) args.push_back("--headless");
    options = ParseOptions(args);
    desktop = DesktopOptionsFor(options, std::move(screenshot));
    config = ConfigFor(options, programDir);
    CheckPrefs(options);
    if (!options.scene && !WantsTestScene(options, config)) CheckLevel(options.level.value_or(0), config);
    return kExitOk;
  });
  if (status != kExitOk) return status;
  const eng::GameHooks game{
      .setup = [&](eng::Engine& engine) { SetUpGame(engine, config); },
      .start = [&](eng::Engine& engine) { LoadFirstScene(engine, options); },
      .autoplay = Autoplay{},
  };
  return eng::RunDesktop(desktop, game);
}

}  // namespace tidy
