/*
 * Paints a failure message over the whole window: resets the GL state it depends on, clears, wraps
 * the text, turns it into font quads, splits those into triangles and draws them with its own
 * small program. The GL objects are made on the first Draw and kept until the destructor, which
 * needs the GL context to be current.
 */
#include "engine/platform/desktop/ErrorScreen.h"

#include <GLES3/gl3.h>
#include <stb/stb_easy_font.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/render/gl/GlProgram.h"

namespace eng {

namespace {
// Maps pixels with y pointing down to clip space: at a width of 800, x = 0 gives -1, 400 gives 0
// and 800 gives 1.
const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 position;
layout(location = 1) in vec4 color;
uniform vec2 toClip;
out vec4 tint;
void main() {
  gl_Position = vec4(position.x * toClip.x - 1.0, 1.0 - position.y * toClip.y, 0.0, 1.0);
  tint = color;
})";
const char* kFragmentShader = R"(#version 300 es
precision mediump float;
in vec4 tint;
out vec4 color;
void main() { color = tint; })";

// stb_easy_font's vertex: x, y, z, then an RGBA colour.
struct FontVertex {
  float x, y, z;
  unsigned char rgba[4];
};
constexpr int kGlyphWidth = 6;  // stb_easy_font's advance at scale 1, roughly
constexpr int kLineHeight = 12;

// Quads into triangles, scaled and moved into place.
std::vector<FontVertex> Triangles(const std::vector<FontVertex>& quads, int count, float scale, float x, float y) {
  std::vector<FontVertex> out;
  out.reserve(size_t(count) * 6);
  for (int q = 0; q < count; ++q) {
    // Corners 0, 1, 2 and 0, 2, 3 split a quad along its diagonal, so 4 vertices become 6.
    for (int corner : {0, 1, 2, 0, 2, 3}) {
      FontVertex v = quads[size_t(q) * 4 + corner];
      v.x = x + v.x * scale;
      v.y = y + v.y * scale;
      out.push_back(v);
    }
  }
  return out;
}
}  // namespace

// Breaks at the line's last space, or inside a word when the line has none. With 8 columns, "hello
// world" overflows at the r; the space becomes a newline and "wor" gives the new line a length of
// 3.
std::string WrapText(const std::string& text, int columns) {
  columns = std::max(columns, 1);
  std::string out;
  int lineLength = 0;
  size_t lastSpace = std::string::npos;
  for (char c : text) {
    if (c == '\n') {
      out += c;
      lineLength = 0;
      lastSpace = std::string::npos;
      continue;
    }
    out += c;
    if (c == ' ') lastSpace = out.size() - 1;
    if (++lineLength <= columns) continue;
    if (lastSpace != std::string::npos) {
      out[lastSpace] = '\n';
      lineLength = int(out.size() - 1 - lastSpace);
    } else {
      out.insert(out.end() - 1, '\n');
      lineLength = 1;
    }
    // That space is behind the break now; reusing it would not shorten a later line.
    lastSpace = std::string::npos;
  }
  return out;
}

ErrorScreen::~ErrorScreen() {
  if (program_) glDeleteProgram(program_);
  if (buffer_) glDeleteBuffers(1, &buffer_);
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
}

bool ErrorScreen::Prepare() {
  if (program_) return true;
  // A program that failed stays 0, so the next call tries again rather than drawing with it.
  program_ = gl::LinkProgram(kVertexShader, kFragmentShader);
  if (!program_) return false;
  glGenBuffers(1, &buffer_);
  glGenVertexArrays(1, &vertexArray_);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glEnableVertexAttribArray(0);
  // Reads x and y; the stride steps over z and the colour.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(FontVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(FontVertex),
                        reinterpret_cast<void*>(offsetof(FontVertex, rgba)));
  glBindVertexArray(0);
  return true;
}

void ErrorScreen::Draw(const std::string& message, int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.16f, 0.09f, 0.11f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The clear comes first, so the coloured background shows even without the program.
  if (!Prepare()) return;

  // A width of 1080 gives scale 4, margin 40 and 41 columns; below 540 the scale stays at 2.
  const float scale = std::max(2.0f, width / 270.0f);
  const float margin = 10 * scale;
  const int columns = int((width - 2 * margin) / (kGlyphWidth * scale));
  std::string text = "Something went wrong\n\n" + WrapText(message, columns);
  // Room for 16 quads a character; stb_easy_font_print stops when the byte size given is used up.
  std::vector<FontVertex> quads(std::max<size_t>(text.size() * 64, 1024));
  const int count =
      stb_easy_font_print(0, 0, text.data(), nullptr, quads.data(), int(quads.size() * sizeof(FontVertex)));
  std::vector<FontVertex> triangles = Triangles(quads, count, scale, margin, margin + kLineHeight * scale);

  glUseProgram(program_);
  glUniform2f(glGetUniformLocation(program_, "toClip"), 2.0f / width, 2.0f / height);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(triangles.size() * sizeof(FontVertex)), triangles.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(triangles.size()));
  glBindVertexArray(0);
}

}  // namespace eng
