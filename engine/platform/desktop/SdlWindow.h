// The desktop window: SDL2 with an OpenGL ES 3.0 context, portrait by default and
// resizable. Only the platform layer sees SDL; the rest of the engine draws into
// whatever context is current.
#pragma once
#include <stdexcept>
#include <string>

struct SDL_Window;

namespace eng {

struct WindowError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct WindowOptions {
  std::string title = "Tidy Isles";
  int width = 540;  // window points; the drawable may be larger on high-DPI screens
  int height = 960;
  bool visible = true;
  bool vsync = true;
};

class SdlWindow {
 public:
  // Throws WindowError when SDL, the window or the GL context can't be had.
  explicit SdlWindow(const WindowOptions& options);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Size in framebuffer pixels, the unit the engine's screen and pointer use.
  int drawableWidth() const;
  int drawableHeight() const;
  // Framebuffer pixels per window point (mouse and touch come in points).
  float pixelScale() const;
  void SetTitle(const std::string& title);
  void Present();
  SDL_Window* handle() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace eng
