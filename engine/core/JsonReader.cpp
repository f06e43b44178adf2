#include "engine/core/JsonReader.h"

#include <algorithm>
#include <vector>

namespace eng {

namespace {

// Builds the tree from the parser's events, keeping an explicit stack of the open
// containers instead of recursing.
class LimitedBuilder {
 public:
  LimitedBuilder(std::string_view text, const JsonLimits& limits) : text_(text), limits_(limits) {}

  // Moves the tree out, so call it once, after a successful parse.
  Json TakeRoot() { return std::move(root_); }
  const std::string& error() const { return error_; }

  bool null() { return Value(nullptr); }
  bool boolean(bool v) { return Value(v); }
  bool number_integer(Json::number_integer_t v) { return Value(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return Value(v); }
  bool number_float(Json::number_float_t v, const std::string&) { return Value(v); }
  // The length is checked before the move, and before Place counts the value.
  bool string(std::string& v) { return Text(v) && Value(std::move(v)); }
  bool binary(Json::binary_t&) { return Fail("binary values are not JSON"); }
  bool start_object(size_t) { return Open(Json::object()); }
  bool start_array(size_t) { return Open(Json::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool key(std::string& k) {
    if (!Text(k)) return false;
    Container& top = stack_.back();
    if (top.node->contains(k)) {
      // The key is stored before failing so that PathText ends in the repeated key rather than in
      // the one before it.
      top.key = k;
      return Fail("the key \"" + k + "\" is given twice in one object");
    }
    top.key = std::move(k);
    return true;
  }

  bool parse_error(size_t position, const std::string&, const nlohmann::detail::exception& e) {
    TextPosition p = PositionOf(text_, position > 0 ? position - 1 : 0);
    error_ = "line " + std::to_string(p.line) + ", column " + std::to_string(p.column) + ": " + Reason(e.what());
    return false;
  }

 private:
  struct Container {
    // Points into the parent's storage. This stays valid because a parent gets no new elements
    // while its child is open.
    Json* node;
    std::string key;  // objects: the key of the value that comes next
  };

  // nlohmann's message without its "[json.exception...] " tag and its own position.
  static std::string Reason(std::string what) {
    if (what.starts_with("[json.exception")) {
      if (size_t close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
    }
    if (what.starts_with("parse error")) {
      if (size_t colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
    }
    // A literal such as 1e999 arrives here as a parse error, not as a number_float event.
    if (what.starts_with("number overflow")) what = "number out of range (" + what + ")";
    return what;
  }

  bool Text(const std::string& s) {
    if (s.size() <= limits_.maxStringBytes) return true;
    return Fail("a text of " + std::to_string(s.size()) + " bytes, more than the limit of " +
                std::to_string(limits_.maxStringBytes));
  }

  // Places value in the open container (or as the root); returns where it went.
  Json* Place(Json&& value) {
    // Containers count when they open, so [1, 2] uses three values.
    if (++values_ > limits_.maxValues) {
      Fail("more than " + std::to_string(limits_.maxValues) + " values");
      return nullptr;
    }
    if (stack_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Container& top = stack_.back();
    if (top.node->is_array()) {
      top.node->push_back(std::move(value));
      return &top.node->back();
    }
    // The slot is made under the key that the preceding key event stored.
    Json& slot = (*top.node)[top.key];
    slot = std::move(value);
    return &slot;
  }

  bool Value(Json&& value) { return Place(std::move(value)) != nullptr; }

  bool Open(Json&& container) {
    // Checked before placing: with maxDepth 16 the sixteenth container opens and the seventeenth
    // fails.
    if (static_cast<int>(stack_.size()) >= limits_.maxDepth)
      return Fail("lists and objects nested deeper than " + std::to_string(limits_.maxDepth) + " levels");
    // The container goes into the tree empty and is filled in place through this pointer, so Close
    // only has to pop the stack.
    Json* node = Place(std::move(container));
    if (!node) return false;
    stack_.push_back({node, {}});
    return true;
  }

  bool Close() {
    stack_.pop_back();
    return true;
  }

  bool Fail(const std::string& message) {
    error_ = "at " + PathText() + ": " + message;
    return false;
  }

  // "objects[2].components[0].type"; a very long path keeps its two ends.
  std::string PathText() const {
    std::string path;
    for (const Container& open : stack_) {
      if (open.node->is_array()) {
        // An open child is already the last element; at the top, the value comes next.
        const size_t index = open.node->size() - (&open == &stack_.back() ? 0 : 1);
        path.append("[").append(std::to_string(index)).append("]");
      } else {
        if (!path.empty()) path.append(".");
        path.append(open.key);
      }
    }
    if (path.empty()) return "the top";
    constexpr size_t kShown = 40;
    // Up to 80 bytes are shown whole; a path of 100 becomes its first 40, three dots and its last
    // 40.
    if (path.size() <= 2 * kShown) return path;
    std::string shortened = path.substr(0, kShown);
    shortened.append("...").append(path, path.size() - kShown, kShown);
    return shortened;
  }

  std::string_view text_;
  const JsonLimits& limits_;
  Json root_;
  std::vector<Container> stack_;
  size_t values_ = 0;
  std::string error_;
};

// Length of the valid UTF-8 sequence at s[i], or 0 if there is none.
size_t Utf8Length(std::string_view s, size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  const size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return 0;
  return n;
}

// The parser's excerpt of what it last read is raw input: control bytes and broken
// UTF-8 are written as \xNN so they can't act on the terminal that shows the message.
std::string Printable(std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const size_t n = Utf8Length(text, i);
    if (n > 1 || (n == 1 && c >= 0x20 && c != 0x7f)) {
      out.append(text, i, n);
      i += n;
      continue;
    }
    out.append("\\x").push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 0xf]);
    ++i;
  }
  return out;
}

}  // namespace

Json ReadJson(std::string_view text, const JsonLimits& limits) {
  if (text.size() > limits.maxBytes)
    throw JsonReadError("the text is " + std::to_string(text.size()) + " bytes, more than the limit of " +
                        std::to_string(limits.maxBytes));
  // The parser takes a NUL for the end of the text and drops what follows; JSON allows
  // none anywhere, not even inside a text (that is written \u0000).
  if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
    const TextPosition p = PositionOf(text, nul);
    throw JsonReadError("line " + std::to_string(p.line) + ", column " + std::to_string(p.column) +
                        ": a NUL byte, which JSON allows nowhere");
  }
  LimitedBuilder builder(text, limits);
  if (!Json::sax_parse(text, &builder, nlohmann::detail::input_format_t::json, /*strict=*/true))
    throw JsonReadError(Printable(builder.error().empty() ? "not valid JSON" : builder.error()));
  return builder.TakeRoot();
}

// Counts bytes, not characters, so a two-byte UTF-8 letter advances the column by two. An offset
// past the end gives the position just after the last byte.
TextPosition PositionOf(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  TextPosition p;
  for (size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++p.line;
      p.column = 1;
    } else {
      ++p.column;
    }
  }
  return p;
}

}  // namespace eng
