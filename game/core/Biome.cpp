/*
 * Ties each biome's name in data to its table index.
 */
#include "core/Biome.h"

#include "engine/reflect/Reflect.h"
#include "prelude.h"

REFLECT_ENUM(Biome, {"Forest", 0}, {"Desert", 1}, {"Swamp", 2}, {"Winter", 3});
