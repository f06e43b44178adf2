// Reading JSON that comes from outside the program (level files, input scripts, saved
// stores) within limits, so no file can exhaust the stack, the memory or the time:
// nesting depth, number of values, length of a text and of the whole file are capped,
// numbers must be finite, and a key given twice in one object is an error (JSON leaves
// it open; taking the last one silently hides a mistake).
//
// The reader works without recursion; a tree it returns is at most maxDepth deep, so
// the recursive operations of the Json type (dump, copy, compare) are safe on it.
#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Reflect.h"

namespace eng {

struct JsonLimits {
  size_t maxBytes = 32u << 20;        // the whole text
  int maxDepth = 128;                 // arrays and objects inside each other
  size_t maxValues = 4'000'000;       // every value, containers included
  size_t maxStringBytes = 64u << 10;  // one text or key
};

// Limits for small files: saved stores, settings kept by the platform.
inline constexpr JsonLimits kSmallJsonLimits{1u << 20, 16, 100'000, 4096};

// The message says where: "line 3, column 7: ..." for a fault in the text, or the path
// of the value ("at objects[2].name: ...") for a breached limit or a repeated key.
struct JsonReadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

Json ReadJson(std::string_view text, const JsonLimits& limits = {});

// 1-based line and column of the byte at offset (0-based) in text.
struct TextPosition {
  size_t line = 1;
  size_t column = 1;
};
TextPosition PositionOf(std::string_view text, size_t offset);

}  // namespace eng
