// The engine's core reaching for the renderer, a module above it: this must not compile.
#include "engine/render/MeshRenderer.h"
