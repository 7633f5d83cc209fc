#pragma once
// One line of a conversation: who says it and what. A speaker named exactly "NPC" talks from
// the NPC's (or enemy's) place; anyone else is the hero, and the globe goes over him.
#include <string>

struct Message {
  static constexpr const char* kNpcSpeaker = "NPC";

  std::string name;
  // Never empty: the globe types it out character by character.
  std::string message;

  bool SpokenByNpc() const { return name == kNpcSpeaker; }
};
