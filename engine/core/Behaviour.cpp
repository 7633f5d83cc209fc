/*
 * Starts routines and schedules delayed calls for a behaviour by passing them to the World's
 * schedulers under the behaviour's instance id. That shared id lets a later stop, cancel or query
 * find everything the behaviour started.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/run/DelayedCalls.h"

namespace engine {

REFLECT_TYPE(Behaviour, Component) {}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  // Only the object's activity counts here, so a disabled behaviour on an active object can still
  // start a routine. Refusal returns a default handle.
  if (!sceneObject().activeInHierarchy()) {
    Log::Warning("Routine not started: '" + name() + "' is inactive");
    return {};
  }
  return world().routines().Start(instanceId(), std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) { world().routines().Stop(handle); }
void Behaviour::StopAllRoutines() { world().routines().StopAll(instanceId()); }

void Behaviour::Invoke(const std::string& method, float delay) { InvokeRepeating(method, delay, 0.0f); }

void Behaviour::InvokeRepeating(const std::string& method, float delay, float repeatRate) {
  // The name is resolved now, not when the call is due, so a misspelt method is logged straight
  // away.
  const MethodInfo* m = type().FindMethod(method, false);
  if (!m) {
    Log::Error("Invoke: " + type().name + " has no method '" + method + "' without arguments");
    return;
  }
  // The behaviour may be destroyed before the delay ends; the Ref then yields null and the call
  // does nothing.
  Ref<Behaviour> self(this);
  world().delayedCalls().Schedule(instanceId(), method, delay, repeatRate, [self, m] {
    if (Behaviour* b = self.get()) m->invoke(b, Value{});
  });
}

void Behaviour::CancelInvoke(const std::string& method) { world().delayedCalls().Cancel(instanceId(), method); }
void Behaviour::CancelInvoke() { world().delayedCalls().CancelAll(instanceId()); }
bool Behaviour::IsInvoking(const std::string& method) const {
  return world().delayedCalls().IsInvoking(instanceId(), method);
}
bool Behaviour::IsInvoking() const { return world().delayedCalls().IsInvoking(instanceId()); }

}  // namespace engine
