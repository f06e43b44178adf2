// Marks an element that fills the screen's safe area (away from notches and rounded
// corners): its anchor box is the safe rectangle instead of its anchors; pivot,
// anchoredPosition and sizeDelta apply as usual. Put it on a full-screen panel that holds
// the HUD; full-screen fades stay outside it so they cover the notch too.
#pragma once
#include "engine/core/Component.h"

namespace eng {

class SafeArea : public Component {};

}  // namespace eng
