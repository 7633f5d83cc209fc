#pragma once
// The screen shown when a game is over, won or lost.
#include "core/State.h"

class FinishState : public State {
 public:
  void AnimateOut() override;
};
