#pragma once
// The base of game components: a Component with routines and delayed calls by method name.
#include <string>

#include "engine/core/Component.h"
#include "engine/run/Routine.h"
#include "engine/run/RoutineScheduler.h"

namespace engine {

class Behaviour : public Component {
 public:
  // Routines run until they end, are stopped, or the object is deactivated or destroyed.
  // Disabling the behaviour alone does not stop them.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Calls the reflected method `method` (no argument) after `delay` seconds of game time.
  // Unknown names are reported in the log and nothing is scheduled. Delayed calls keep running
  // while the object is inactive and end with it when it is destroyed.
  void Invoke(const std::string& method, float delay);
  void InvokeRepeating(const std::string& method, float delay, float repeatRate);
  void CancelInvoke(const std::string& method);
  void CancelInvoke();
  bool IsInvoking(const std::string& method) const;
  bool IsInvoking() const;
};

}  // namespace engine
