/*
 * Turns the browser's touch, mouse and blur events into calls on a shared PrimaryPointer. The
 * constructor registers the callbacks with this object as their user data, and each one finds the
 * pointer through it. Positions are scaled to canvas pixels and passed on as events arrive; WebRun
 * collects them once a frame with TakeFrame. Only a reference is held, so the pointer must outlive
 * this object.
 */
#include "engine/platform/web/WebInput.h"

#include <emscripten.h>
#include <emscripten/html5.h>

namespace eng {

namespace {

constexpr const char* kCanvas = "#canvas";

// The canvas fills the viewport from its top-left corner, so client coordinates are
// canvas coordinates.
Vec2 ToPixels(long clientX, long clientY) {
  const double ratio = emscripten_get_device_pixel_ratio();
  // With a ratio of 2, a touch at (100, 50) becomes (200, 100).
  return Vec2(float(clientX * ratio), float(clientY * ratio));
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* user) {
  auto& pointer = static_cast<WebInput*>(user)->pointer();
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& t = event->touches[i];
    // The event also lists fingers that are down but unchanged; without this skip a second
    // finger's touchstart would press the first again.
    if (!t.isChanged) continue;
    const Vec2 at = ToPixels(t.clientX, t.clientY);
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART:
        pointer.Press(t.identifier, at);
        break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE:
        pointer.Move(t.identifier, at);
        break;
      default:
        pointer.Release(t.identifier, at);
        break;  // end and cancel
    }
  }
  return EM_TRUE;  // no scrolling, zooming or mouse events made up from touches
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* user) {
  auto& pointer = static_cast<WebInput*>(user)->pointer();
  const Vec2 at = ToPixels(event->clientX, event->clientY);
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    pointer.Move(PrimaryPointer::kMouse, at);
    return EM_FALSE;
  }
  // Button 0 is the main one; the others keep their browser behaviour, such as the context menu.
  if (event->button != 0) return EM_FALSE;
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN)
    pointer.Press(PrimaryPointer::kMouse, at);
  else
    pointer.Release(PrimaryPointer::kMouse, at);
  return EM_TRUE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* user) {
  // Without focus the release may never arrive, which would leave the press held.
  static_cast<WebInput*>(user)->pointer().Cancel();
  return EM_FALSE;
}

}  // namespace

WebInput::WebInput(PrimaryPointer& pointer) : pointer_(pointer) {
  emscripten_set_touchstart_callback(kCanvas, this, EM_FALSE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, this, EM_FALSE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, this, EM_FALSE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_FALSE, OnTouch);
  emscripten_set_mousedown_callback(kCanvas, this, EM_FALSE, OnMouse);
  // Moves and releases outside the canvas still belong to a drag that began on it.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnMouse);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnBlur);
}

// This removes every handler set through html5.h, WebRun's visibility one included.
WebInput::~WebInput() { emscripten_html5_remove_all_event_listeners(); }

}  // namespace eng
