#pragma once
// Where the hero is: outside on the islands, in a dungeon or in a sanctuary. Lighting and fog
// follow it, and the level manager's travel event carries it.
enum class RenderingMode { Outside = 0, Dungeons = 1, Sanctuary = 2 };
