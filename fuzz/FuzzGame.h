// What the fuzz targets share: a game engine as the program makes it, every engine
// and game component registered and the real assets folder, so fuzzed files meet the
// same loader, registry and prefabs as a player's levels.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"

namespace fuzz {

// TIDY_ASSETS in the environment, else the source tree's assets folder.
std::filesystem::path AssetsDir();
// A fresh engine set up like a headless run (the sample components too).
std::unique_ptr<eng::Engine> MakeEngine();
inline std::string Text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
