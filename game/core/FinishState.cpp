/*
 * Sets its own animOutTime before State::AnimateOut runs.
 */
#include "core/FinishState.h"

#include "engine/reflect/Reflect.h"

void FinishState::AnimateOut() {
  animOutTime = kAnimOutTime;
  State::AnimateOut();
}

REFLECT_TYPE(FinishState, State) {}
