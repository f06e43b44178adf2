/*
 * Builds a headless game engine for the fuzz targets and finds the assets folder it loads from.
 */
#include "fuzz/FuzzGame.h"

#include <cstdlib>

#include "apps/tidyisles/GameSetup.h"
#include "engine/platform/headless/SampleEvents.h"

namespace fuzz {

std::filesystem::path AssetsDir() {
  // A variable that is set but empty counts as unset, so it falls through to the source tree.
  if (const char* dir = std::getenv("TIDY_ASSETS"); dir && *dir) return dir;
  return std::filesystem::path(TIDY_SOURCE_DIR) / "assets";
}

std::unique_ptr<eng::Engine> MakeEngine() {
  auto engine = std::make_unique<eng::Engine>();
  eng::RegisterSampleComponents(engine->registry());
  tidy::GameConfig config;
  config.assetsDir = AssetsDir();
  config.platform.name = "headless";
  tidy::SetUpGame(*engine, config);
  return engine;
}

}  // namespace fuzz
