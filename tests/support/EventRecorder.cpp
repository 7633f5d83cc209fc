/*
 * Tallies the recorded names and registers Raise with reflection under its text name.
 */
#include "support/EventRecorder.h"

#include <algorithm>

#include "engine/reflect/Reflect.h"

namespace test {

// Compares whole strings, case included; a name never raised gives 0.
int EventRecorder::Count(const std::string& what) const {
  return static_cast<int>(std::count(raised.begin(), raised.end(), what));
}

}  // namespace test

REFLECT_TYPE_NAMED(test::EventRecorder, "EventRecorder", engine::Behaviour) { t.method("Raise", &test::EventRecorder::Raise); }
