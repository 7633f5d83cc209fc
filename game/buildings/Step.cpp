/*
 * Registers both fields by name so that a step can be read from data.
 */
#include "buildings/Step.h"

#include "engine/reflect/Reflect.h"

REFLECT_TYPE(Step, void) {
  t.field("levelNeeded", &Step::levelNeeded);
  t.field("needs", &Step::needs);
}
