#pragma once
// A component that writes down what the authored event lists of a fixture raise: each listener
// calls Raise with a name bound as its argument ("hit", "step"...), so a test sees what was
// raised and in which order. Scene data names it "EventRecorder".
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace test {

class EventRecorder : public engine::Behaviour {
 public:
  void Raise(std::string what) { raised.push_back(std::move(what)); }
  int Count(const std::string& what) const;

  std::vector<std::string> raised;
};

}  // namespace test
