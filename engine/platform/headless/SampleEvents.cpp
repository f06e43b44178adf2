/*
 * Registers the three sample components under their class names, so that they can be looked up by
 * name in the given registry.
 */
#include "engine/platform/headless/SampleEvents.h"

#include "engine/platform/headless/SampleProbe.h"
#include "engine/platform/headless/SampleScatter.h"
#include "engine/platform/headless/SampleTicker.h"

namespace eng {

void RegisterSampleComponents(ComponentRegistry& registry) {
  registry.Register<SampleTicker>("SampleTicker");
  registry.Register<SampleScatter>("SampleScatter");
  registry.Register<SampleProbe>("SampleProbe");
}

}  // namespace eng
