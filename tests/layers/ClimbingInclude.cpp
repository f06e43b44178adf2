// The core folder reaching for the HUD, a folder above it: this must not compile.
#include "game/ui/UiManager.h"
