#pragma once
// A conversation: its lines in the order they are said.
#include <vector>

#include "prelude.h"
#include "world/Message.h"

class DialogueSequence : public Asset {
 public:
  std::vector<Message> messages;
};
