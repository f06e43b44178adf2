/*
 * Opens the SDL window with its OpenGL ES 3.0 context and answers size questions in framebuffer
 * pixels. The constructor works in a fixed order: hints, SDL itself, context attributes, window,
 * context. A failure on the way undoes the earlier steps and throws, and the destructor takes
 * everything down in reverse.
 */
#include "engine/platform/desktop/SdlWindow.h"

#include <SDL2/SDL.h>

namespace eng {

namespace {
[[noreturn]] void Fail(const std::string& what) { throw WindowError(what + ": " + SDL_GetError()); }

// Has to run after SDL_Init and before the window is created, because SDL picks the window's pixel
// format from these attributes.
void RequestGlesContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}
}  // namespace

SdlWindow::SdlWindow(const WindowOptions& options) {
  // Touches reach us as touch events; keep SDL from also faking mouse events from them
  // (and the mouse from faking touches), or one finger would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Asks for a real OpenGL ES driver rather than the ES profile of the desktop one.
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) Fail("SDL could not start");
  RequestGlesContext();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, flags);
  if (!window_) {
    SDL_Quit();
    Fail("the window could not be opened");
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    // The destructor doesn't run when a constructor throws, so the window and SDL are released by
    // hand here.
    SDL_DestroyWindow(window_);
    SDL_Quit();
    Fail("no OpenGL ES 3.0 context");
  }
  SDL_GL_MakeCurrent(window_, context_);
  // With an interval of 1, Present waits for the display's vertical refresh.
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
}

SdlWindow::~SdlWindow() {
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  // This ends all of SDL's subsystems, so other users of SDL should be finished before the window
  // goes.
  SDL_Quit();
}

int SdlWindow::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int SdlWindow::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

// A drawable 1080 pixels wide in a window of 540 points gives 2; a window reporting no width gives
// 1 instead of dividing by zero.
float SdlWindow::pixelScale() const {
  int points = 0, h = 0;
  SDL_GetWindowSize(window_, &points, &h);
  return points > 0 ? float(drawableWidth()) / float(points) : 1.0f;
}

void SdlWindow::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

void SdlWindow::Present() { SDL_GL_SwapWindow(window_); }

}  // namespace eng
