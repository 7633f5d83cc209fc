#pragma once
// One console command: a lower-case word, how many parameters it takes and what it does.
#include <functional>
#include <string>
#include <vector>

namespace Velmo {

class Command {
 public:
  using Action = std::function<void(const std::vector<std::string>&)>;

  std::string trigger;
  int minParameters = 0;
  int maxParameters = 0;

  Command(std::string _trigger, int _minParameters, int _maxParameters, Action _action);

  // Runs the action when the number of parameters is within range; otherwise writes the usage
  // error, coloured with `errorColor`.
  void ExecuteCommand(const std::vector<std::string>& parameters, const std::string& errorColor) const;

 private:
  Action action;
};

}  // namespace Velmo
