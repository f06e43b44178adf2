/*
 * Switches off each tool model, then shows the one whose index equals the tool kind's number, so
 * the tools list must follow the enum's values.
 */
#include "game/player/ToolSpawner.h"

#include "engine/core/Engine.h"

namespace PlayerSystem {

void ToolSpawner::Start() {
  for (auto& model : tools)
    if (model) model->SetActive(false);
  const auto kind = static_cast<size_t>(toolKind);
  toolObj = kind < tools.size() ? tools[kind] : nullptr;
  if (toolObj)
    toolObj->SetActive(true);
  else
    ErrorData("tools",
              std::string("has no model for its tool ") + eng::EnumName(toolKind) + "; it flies in from the hands");
}

}  // namespace PlayerSystem
