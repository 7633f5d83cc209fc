#pragma once
// The hero's spells; so far only the blizzard's switch that the hero's movement flips every
// frame (standing still charges it, moving takes it down). Unlocking and the spells themselves
// are still to come.
#include "prelude.h"

// The blizzard spell: raised by standing still in a dungeon, taken down by moving.
struct Blizzard {
  void ActivateBlizzard() {}
  void DeactivateBlizzard() {}
};

class MagicManager : public Behaviour {
 public:
  static inline MagicManager* instance = nullptr;

  Blizzard blizzard;

  // The registered manager; when none is, the first one in the loaded scenes becomes it.
  static MagicManager* Instance();

  void Awake() override;
  void OnDestroy() override;
};
