// JSON from outside within limits: every breach is an error saying where, never a
// crash, and what is accepted reads as the plain parser reads it.
#include "engine/core/JsonReader.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

std::string ErrorOf(std::string_view text, const JsonLimits& limits = {}) {
  try {
    ReadJson(text, limits);
  } catch (const JsonReadError& e) {
    return e.what();
  }
  return "(accepted)";
}

TEST(JsonReader, ReadsWhatThePlainParserReads) {
  const char* texts[] = {
      R"({"objects": [{"name": "A", "n": -3, "u": 18446744073709551615, "f": 1.5e-3, "t": true, "z": null}]})",
      R"([[], {}, [[1]], {"a": {"b": [2, "\u00e9"]}}])", "7", "\"just text\"", " [1 , 2 ] "};
  for (const char* text : texts) EXPECT_EQ(ReadJson(text), Json::parse(text)) << text;
}

TEST(JsonReader, EachBreachSaysWhatAndWhere) {
  const JsonLimits small{1000, 4, 20, 16};
  struct Case {
    const char* what;
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"too deep", "[[[[[1]]]]]", "at [0][0][0][0]: lists and objects nested deeper than 4 levels"},
      {"a key twice", R"({"a": {"b": 1, "b": 2}})", "at a.b: the key \"b\" is given twice"},
      {"a long text", R"({"k": ["0123456789abcdefg"]})", "at k[0]: a text of 17 bytes, more than the limit of 16"},
      {"a long key", R"({"0123456789abcdefg": 1})", "a text of 17 bytes"},
      {"too many values", "[1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1]", "at [19]: more than 20 values"},
      {"too large", std::string(1001, ' '), "the text is 1001 bytes, more than the limit of 1000"},
      {"not JSON", "{\n  \"a\": tru }", "line 2, column 11: syntax error"},
      {"a number beyond double", "[1,\n 1e999]", "line 2, column 6: number out of range"},
      {"cut short", R"({"a": [1, 2)", "line 1, column 12: "},
      {"bad UTF-8", "[\"\xff\"]", "line 1, column 3: "},
      {"two documents", "[1] [2]", "line 1, column 5: "},
      // The parser alone takes a NUL for the end and drops the rest unread.
      {"a NUL after the document", std::string("{\"a\":1}\0{\"b\":", 13), "line 1, column 8: a NUL byte"},
      {"a NUL in a text", std::string("[\"a\0b\"]", 7), "line 1, column 4: a NUL byte"},
      {"a NUL on a later line", std::string("[1,\n2]\n\0", 8), "line 3, column 1: a NUL byte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string message = ErrorOf(c.text, small);
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
}

// Exactly at each limit is still allowed: only one past it is refused.
TEST(JsonReader, EachLimitItselfIsAllowed) {
  const JsonLimits small{1000, 4, 20, 16};
  std::string padded = "[\"0123456789abcdef\"]";
  padded += std::string(1000 - padded.size(), ' ');
  const std::pair<const char*, std::string> cases[] = {
      {"a text of the limit", R"(["0123456789abcdef"])"},
      {"a key of the limit", R"({"0123456789abcdef": 1})"},
      {"as deep as the limit", "[[[[1]]]]"},
      {"as many values as the limit", "[1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1]"},
      {"a whole text of the limit", padded},
  };
  for (const auto& [what, text] : cases) EXPECT_EQ(ErrorOf(text, small), "(accepted)") << what;
}

// What the parser last read is quoted in its message: raw control bytes and broken
// UTF-8 would reach the terminal, so they are written as \xNN; good UTF-8 stays.
TEST(JsonReader, TheExcerptOfWhatWasReadIsPrintable) {
  const std::pair<std::string, std::string> cases[] = {
      {"[\"\xff\"]", "last read: '\"\\xff'"},
      {"[tru\xfe]", "last read: '[tru\\xfe'"},
      {"[\"a\xe2\x82\"]", "last read: '\"a\\xe2\\x82\"'"},
      {"[\"\xc3\xa9\", tru]", "last read: '\"\xc3\xa9\", tru]'"},  // good UTF-8 stays as it is
  };
  for (const auto& [text, excerpt] : cases) {
    const std::string message = ErrorOf(text);
    EXPECT_NE(message.find(excerpt), std::string::npos) << message;
  }
}

// The depth that once overflowed the stack, and far past it: refused at the limit,
// in time and memory proportional to the part read.
TEST(JsonReader, NestingFarBeyondTheLimitIsRefusedNotRecursed) {
  for (const char* open : {"[", "{\"a\":"}) {
    std::string text;
    for (int i = 0; i < 1'000'000; ++i) text += open;
    EXPECT_NE(ErrorOf(text).find("nested deeper than 128 levels"), std::string::npos) << open;
  }
  std::string deepest(128, '[');
  deepest += std::string(128, ']');
  EXPECT_NO_THROW(ReadJson(deepest)) << "the limit itself is allowed";
}

}  // namespace
