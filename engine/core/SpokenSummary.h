// The state of play in words, for a player who can't see the screen: the game writes
// the line, a platform that can speak it (the web page's live region) reads it.
#pragma once
#include <string>

namespace eng {

struct SpokenSummary {
  std::string text;
};

}  // namespace eng
