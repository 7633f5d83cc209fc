/*
 * Registers the screen types by name, using the enum's own numbers.
 */
#include "core/StateType.h"

#include "engine/reflect/Reflect.h"
#include "prelude.h"

REFLECT_ENUM(StateType, {"Menu", 0}, {"Game", 1}, {"Finish", 2}, {"Pause", 3});
