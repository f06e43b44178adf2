// The saved store's reader on any bytes: it accepts or refuses, and what it accepts
// round-trips through the stored form unchanged.
#include <cstdio>
#include <cstdlib>

#include "engine/prefs/Prefs.h"
#include "fuzz/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::PrefsValues values;
  if (!eng::ParsePrefs(fuzz::Text(data, size), values)) return 0;
  for (const auto& [key, value] : values)
    if (value < eng::Prefs::kMinValue || value > eng::Prefs::kMaxValue) std::abort();
  eng::PrefsValues back;
  std::string error;
  if (!eng::ParsePrefs(eng::SerializePrefs(values), back, &error) || back != values) {
    std::fprintf(stderr, "an accepted store does not round-trip: %s\n", error.c_str());
    std::abort();
  }
  return 0;
}
