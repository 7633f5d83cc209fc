#include "buildings/Step.h"

REFLECT_TYPE(Step, void) {
  t.field("levelNeeded", &Step::levelNeeded);
  t.field("needs", &Step::needs);
}
