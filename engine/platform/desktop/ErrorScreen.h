// Shows an error in the window (a level file that won't load, a failed frame) instead
// of closing it: a dark screen with the message in plain block letters. Draws with its
// own tiny GL program so it works whatever state the renderer was left in.
#pragma once
#include <string>

namespace eng {

class ErrorScreen {
 public:
  ErrorScreen() = default;
  ~ErrorScreen();
  ErrorScreen(const ErrorScreen&) = delete;
  ErrorScreen& operator=(const ErrorScreen&) = delete;

  void Draw(const std::string& message, int width, int height);

 private:
  bool Prepare();

  unsigned program_ = 0;
  unsigned buffer_ = 0;
  unsigned vertexArray_ = 0;
};

// Breaks text into lines of at most `columns` characters, at spaces where it can.
std::string WrapText(const std::string& text, int columns);

}  // namespace eng
