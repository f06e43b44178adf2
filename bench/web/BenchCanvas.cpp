#include "bench/web/BenchCanvas.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <string>

namespace benchweb {

bool StartCanvas(int width, int height, eng::GlRenderer& gl, const char* impl) {
  emscripten_set_canvas_element_size("#canvas", width, height);
  emscripten_set_element_css_size("#canvas", width, height);
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
  std::string error = "no WebGL2 context";
  if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS || !gl.Init(&error)) {
    std::printf("%s bench: %s\n", impl, error.c_str());
    EM_ASM({ __bench.info.error = 'context creation failed'; });
    return false;
  }
  EM_ASM({
    __glInfo(GL.currentContext.GLctx);
    __bench.info.impl = UTF8ToString($0);
  }, impl);
  return true;
}

}  // namespace benchweb
