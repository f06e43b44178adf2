/*
 * Creates a WebGL 2 context on the page's canvas, keeps the drawing buffer at the canvas's size on
 * screen and notes when the context is lost or given back. The browser's context events find the
 * object through the user pointer registered in the constructor and only set flags for the owner
 * to poll. Sizes and insets are zero until FitToScreen first succeeds.
 */
#include "engine/platform/web/WebCanvas.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

namespace eng {

namespace {

constexpr const char* kCanvas = "#canvas";

EM_BOOL OnContextLost(int, const void*, void* user) {
  static_cast<WebCanvas*>(user)->MarkLost();
  return EM_TRUE;  // keeps the browser willing to restore it
}

EM_BOOL OnContextRestored(int, const void*, void* user) {
  static_cast<WebCanvas*>(user)->MarkRestored();
  return EM_TRUE;
}

EM_JS(void, tidy_safe_area, (float* out), {
  const style = getComputedStyle(document.documentElement);
  ['--safe-left', '--safe-top', '--safe-right', '--safe-bottom'].forEach(function(name, i) {
    // out is a byte address, so shifting it by 2 gives its index among the heap's floats; a
    // property that is unset parses to NaN, which becomes 0.
    HEAPF32[(out >> 2) + i] = parseFloat(style.getPropertyValue(name)) || 0;
  });
});

}  // namespace

WebCanvas::WebCanvas() {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_TRUE;
  attributes.antialias = EM_TRUE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
  context_ = emscripten_webgl_create_context(kCanvas, &attributes);
  if (context_ <= 0) throw CanvasError("This browser can't show the game: it has no WebGL 2.");
  emscripten_webgl_make_context_current(context_);
  emscripten_set_webglcontextlost_callback(kCanvas, this, EM_FALSE, OnContextLost);
  emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_FALSE, OnContextRestored);
}

WebCanvas::~WebCanvas() {
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

bool WebCanvas::FitToScreen() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio();
  // 390 by 844 CSS pixels at a ratio of 3 make a buffer of 1170 by 2532.
  const int w = int(std::lround(cssWidth * ratio)), h = int(std::lround(cssHeight * ratio));
  if (w <= 0 || h <= 0) return false;
  // Setting a canvas's size clears its buffer, so it is done only on a change.
  if (w != width_ || h != height_) {
    emscripten_set_canvas_element_size(kCanvas, w, h);
    width_ = w;
    height_ = h;
    // Rotating the phone changes both the size and the insets.
    tidy_safe_area(safe_);
    for (float& inset : safe_) inset = float(inset * ratio);
  }
  return true;
}

}  // namespace eng
