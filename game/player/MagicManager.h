#pragma once
// The hero's five spells, each won once from a chest and kept for good. The manager sits on the
// hero and holds one record per spell; the hero's movement, his health, the enemies and the
// travels between places switch them at the right moments.
#include "player/AutoParry.h"
#include "player/Blizzard.h"
#include "player/BubbleShield.h"
#include "player/ResourceLooting.h"
#include "player/SpinningSword.h"
#include "prelude.h"

class Magic;
enum class RenderingMode;

class MagicManager : public Behaviour {
 public:
  static inline MagicManager* instance = nullptr;

  BubbleShield bubbleShield;
  ResourceLooting resourceLooting;
  AutoParry autoParry;
  SpinningSword spinningSword;
  Blizzard blizzard;

  // The registered manager; when none is, the first one in the loaded scenes becomes it.
  static MagicManager* Instance();

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  // A chest's spell prize: unlocks the spell named exactly as the prize names it, if any.
  void UnlockMagic(Magic* prize);
  void UnlockShield();
  // Every spell, as from chests.
  void UnlockAllMagic();

  // The hero goes through an entrance to a place of `mode`: in a dungeon the shield goes up
  // and the sword spins; anywhere else both are put away.
  void Entering(RenderingMode mode);
  // The hero died: every spell that works on its own is put away.
  void PlayerDied();
};
