// A GL program from a vertex and a fragment shader's source: compiled, linked, and on
// failure nothing (0) with the driver's words. The renderer and the desktop's error
// screen both make theirs this way.
#pragma once
#include <string>

namespace eng::gl {

// The program's id, or 0 with *error (when given) saying which stage failed and why.
unsigned LinkProgram(const char* vertexSource, const char* fragmentSource, std::string* error = nullptr);

}  // namespace eng::gl
