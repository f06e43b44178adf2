// What the game may ask about the platform it runs on. Each platform provides one as
// an engine service before the first scene loads:
//
//   if (eng::RunningOnPhone(engine())) ...   // analytics only on phones
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace eng {

struct PlatformInfo {
  std::string name = "headless";  // "desktop", "web" or "headless"
  bool isPhone = false;           // a phone's browser, or a headless run with --phone
  // The device's languages, most wanted first, as the platform spells them ("pt-PT",
  // "de_DE.UTF-8"); empty when it has none to say.
  std::vector<std::string> languages{};
};

// False when no platform has said otherwise (tests that build a bare engine).
inline bool RunningOnPhone(const Engine& engine) {
  const auto* info = engine.Get<PlatformInfo>();
  return info && info->isPhone;
}

}  // namespace eng
