#include "buildings/Entrance.h"

bool Entrance::GetEntranceUnlocked() {
  Log::Info(std::string("UNLOCKED ENTRANCE ES ") + (unlockedEntrance ? "True" : "False"));
  return unlockedEntrance;
}

// The protected flag is authored in the scene data.
struct EntranceReflection {
  static constexpr auto kUnlocked = &Entrance::unlockedEntrance;
};

REFLECT_TYPE(Entrance, Behaviour) {
  t.field("unlockedEntrance", EntranceReflection::kUnlocked);
  t.field("entrancePointAnimation", &Entrance::entrancePointAnimation);
}
