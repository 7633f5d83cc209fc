#pragma once
// A short text on its own: what a quest giver's tooltip says once his quest is done.
#include <string>

#include "prelude.h"

class QuickDialog : public Asset {
 public:
  std::string message;
};
