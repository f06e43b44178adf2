/*
 * Copies the level's JSON with new spacing for the Spawner on objects named Meadow, keeping the
 * other values.
 */
#include "bench/DenseLevel.h"

#include <fstream>

#include "engine/core/Reflect.h"

namespace benchscene {

std::filesystem::path WriteLevel1(const std::filesystem::path& assets, float step, const std::filesystem::path& file) {
  eng::Json scene = eng::Json::parse(std::ifstream(assets / "scenes/Level1.json"));
  for (eng::Json& object : scene["objects"])
    if (object.value("name", "") == "Meadow")
      for (eng::Json& component : object["components"])
        if (component["type"] == "Spawner") {
          component["spaceFixed"] = step * 0.75f;
          component["spaceRandom"] = step * 0.5f;
        }
  // The unnamed stream closes at the end of this statement, so the file is complete before its
  // path is returned.
  std::ofstream(file) << scene.dump();
  return file;
}

}  // namespace benchscene
