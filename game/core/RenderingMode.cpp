/*
 * Registers the modes by name and number; the numbers also index RenderingManager's gradients.
 */
#include "core/RenderingMode.h"

#include "engine/reflect/Reflect.h"
#include "prelude.h"

REFLECT_ENUM(RenderingMode, {"Outside", 0}, {"Dungeons", 1}, {"Sanctuary", 2});
