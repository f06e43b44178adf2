#include "engine/platform/web/WebHaptics.h"

#include <emscripten.h>

namespace eng {

namespace {
EM_JS(void, tidy_vibrate, (int ms), {
  try {
    // Before the first touch browsers refuse and warn; don't ask then.
    const activation = navigator.userActivation;
    if (navigator.vibrate && (!activation || activation.hasBeenActive)) navigator.vibrate(ms);
  } catch (e) {
  }
});
}  // namespace

void WebHaptics::Play(int durationMs, float strength) {
  if (durationMs <= 0 || strength <= 0) return;
  tidy_vibrate(durationMs);
}

}  // namespace eng
