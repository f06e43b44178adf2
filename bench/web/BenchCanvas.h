// The canvas of a browser bench page (bench/web): sized to the page's w x h, with the
// WebGL2 context three.js makes by default, the engine's GL backend on it, and what it
// runs on told to the page's harness (pages/harness.js) under the name `impl`.
#pragma once
#include "engine/render/gl/GlRenderer.h"

namespace benchweb {

// False, with the page's harness told and the reason printed, when there is no context.
bool StartCanvas(int width, int height, eng::GlRenderer& gl, const char* impl);

}  // namespace benchweb
