#include "engine/ui/UiModule.h"

namespace eng {
void RegisterUiComponents(ComponentRegistry& registry) {}
void InstallUi(Engine& engine) {}
}  // namespace eng
