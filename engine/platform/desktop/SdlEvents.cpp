/*
 * Empties SDL's event queue and turns it into pointer calls and latched flags. Pump sends mouse,
 * finger and window events to their handlers, which give the pointer framebuffer pixels whichever
 * device they came from. The flags hold between calls: a quit request is never withdrawn, while
 * the autoplay and pause notes stay until their Take calls clear them.
 */
#include "engine/platform/desktop/SdlEvents.h"

#include <SDL2/SDL.h>

namespace eng {

void SdlEvents::Pump() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_ESCAPE) quit_ = true;
        // A held key sends repeated key-downs; skipping them makes one long press count as one
        // toggle.
        if (event.key.keysym.sym == SDLK_F2 && !event.key.repeat) autoplayToggle_ = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION:
        HandleMouse(event);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION:
        HandleFinger(event);
        break;
      case SDL_WINDOWEVENT:
        HandleWindow(event);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        pause_ = true;
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        pause_ = false;
        break;
      default:
        break;
    }
  }
}

void SdlEvents::HandleWindow(const SDL_Event& event) {
  switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // A window that loses focus mid-drag never sees the button come up.
      pointer_.Cancel();
      // Later events overwrite this, so focus lost and regained before TakePauseChange is called
      // reports only false.
      pause_ = true;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      pause_ = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
      pause_ = false;
      break;
    default:
      break;
  }
}

void SdlEvents::HandleMouse(const SDL_Event& event) {
  if (event.type == SDL_MOUSEMOTION) {
    // SDL can also report a touch as a mouse event; HandleFinger covers that contact, so the copy
    // is dropped.
    if (event.motion.which == SDL_TOUCH_MOUSEID) return;
    const float s = window_.pixelScale();
    // At a pixel scale of 2, window point (100, 50) becomes pixel (200, 100).
    pointer_.Move(PrimaryPointer::kMouse, Vec2(event.motion.x * s, event.motion.y * s));
    return;
  }
  if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
  const float s = window_.pixelScale();
  const Vec2 at(event.button.x * s, event.button.y * s);
  if (event.type == SDL_MOUSEBUTTONDOWN)
    pointer_.Press(PrimaryPointer::kMouse, at);
  else
    pointer_.Release(PrimaryPointer::kMouse, at);
}

void SdlEvents::HandleFinger(const SDL_Event& event) {
  // Touch coordinates are fractions of the window.
  const Vec2 at(event.tfinger.x * window_.drawableWidth(), event.tfinger.y * window_.drawableHeight());
  const int64_t id = event.tfinger.fingerId;
  if (event.type == SDL_FINGERDOWN)
    pointer_.Press(id, at);
  else if (event.type == SDL_FINGERUP)
    pointer_.Release(id, at);
  else
    pointer_.Move(id, at);
}

}  // namespace eng
