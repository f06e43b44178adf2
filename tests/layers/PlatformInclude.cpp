// The game reaching for a platform, which it never sees: this must not compile.
#include "engine/platform/headless/HeadlessLoop.h"
