// Changes the language of an island that is being played, without loading it again:
// every text field of every component (screen texts, world labels, station names) that
// holds a text of the old table takes the same key's text of the new one. A text made
// with numbers in it is not found this way; the components that make such texts answer
// the message kRefreshTexts and make them again.
#pragma once
#include <string>
#include <unordered_map>

#include "engine/core/Scene.h"
#include "engine/scene/StringTable.h"

namespace eng {

inline constexpr const char* kRefreshTexts = "RefreshTexts";

class TextSwap {
 public:
  TextSwap(const StringTable& from, const StringTable& to);
  // The new text for an old one; null when the old one is no text of the table.
  const std::string* Find(const std::string& old) const;
  // Swaps the text fields (and lists of texts) of every component of the scene, active
  // or not; returns how many fields changed. Texts inside records are not reached.
  int Apply(Scene& scene) const;
  void Apply(std::string& text) const {
    if (const std::string* to = Find(text)) text = *to;
  }

 private:
  std::unordered_map<std::string, std::string> texts_;
};

// Sends kRefreshTexts to every running component of the scene.
void RefreshTexts(Scene& scene);

}  // namespace eng
