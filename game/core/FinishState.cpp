#include "core/FinishState.h"

void FinishState::AnimateOut() {
  animOutTime = kAnimOutTime;
  State::AnimateOut();
}

REFLECT_TYPE(FinishState, State) {}
