#pragma once
// What a ground marker stands for: a deposit station, a way into a dungeon or a sanctuary, or
// somebody to talk to.
enum class InteractionType { MaterialTaker = 0, Entrance = 1, NPC = 2 };
