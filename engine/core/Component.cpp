/*
 * Connects a component to its surroundings: enabling goes to its scene, routines to the engine's
 * scheduler, messages to the log. All of it is reached through object_, which starts null, so none
 * of this works before the component has its object.
 */
#include "engine/core/Component.h"

#include <utility>

#include "engine/core/DataMessage.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"

namespace eng {

void Component::SetEnabled(bool enabled) {
  // Setting the same value again must not enable or disable twice.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (enabled)
    object_->scene().EnableComponent(*this);
  else
    object_->scene().DisableComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // An enabled component can still be refused, for instance while its object is inactive; the
  // empty handle returned is harmless to StopRoutine.
  if (!running_) {
    log().Error("Couldn't start a routine: " + TypeName() + " on " + name() + " is not active");
    return {};
  }
  Engine& e = engine();
  return e.routines().Start(this, std::move(routine), e.time().frameCount, e.gameTime());
}

void Component::StopRoutine(RoutineHandle& handle) {
  if (handle) engine().routines().Stop(handle.id);
  handle = {};
}

void Component::StopAllRoutines() { engine().routines().StopAll(this); }

// The list is emptied before any end runs, so one that touches subscriptions_ can't upset the
// loop.
void Component::EndSubscriptions() {
  for (Subscription& s : std::exchange(subscriptions_, {})) s.end();
}

Engine& Component::engine() const { return object_->engine(); }
const Time& Component::time() const { return engine().time(); }
Random& Component::random() const { return engine().random(); }
Log& Component::log() const { return engine().log(); }

std::string Component::TypeName() const { return type_ ? type_->name : "Component"; }

// Field "spawner" on a Vacume becomes "Vacume.spawner"; an empty field stays empty, without the
// type name.
std::string Component::DataMessageFor(std::string_view field, std::string_view message) const {
  const std::string qualified = field.empty() ? std::string() : TypeName() + "." + std::string(field);
  return DataMessage(gameObject().scene().name(), ObjectPath(gameObject()), qualified, message);
}

void Component::WarnData(std::string_view field, std::string_view message) const {
  log().Warning(DataMessageFor(field, message));
}

void Component::ErrorData(std::string_view field, std::string_view message) const {
  log().Error(DataMessageFor(field, message));
}

}  // namespace eng
