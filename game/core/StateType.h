#pragma once
// The screens the game moves between.
enum class StateType { Menu = 0, Game = 1, Finish = 2, Pause = 3 };
