#pragma once
// The four kinds of land outside; an index into the fog's per-biome tables.
enum class Biome { Forest = 0, Desert = 1, Swamp = 2, Winter = 3 };
