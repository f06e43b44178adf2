// The floating tip shared by stations and gates: scales in along its curve when shown,
// out when hidden, over a third of a second, and is hidden once scaled out.
#pragma once
#include "engine/core/Curve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace game {

// Start it on the tip's owner: StartRoutine(TipTween(time(), tipPanel, tipCurve, tipSize, show)).
eng::Routine TipTween(const eng::Time& time, eng::Ref<eng::GameObject> panel, eng::Curve curve, eng::Vec3 size,
                      bool show);

}  // namespace game
