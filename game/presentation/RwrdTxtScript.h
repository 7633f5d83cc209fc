#pragma once
// A floating world text with an icon that rises above a resource node or chest: a gain ("+3"
// with the material's icon) or a failure (the icon of the tool that is needed). So far only what
// the resource nodes call; the rise and fall are still to come.
#include <string>

#include "prelude.h"

namespace engine {
class Sprite;
}

class RwrdTxtScript : public Behaviour {
 public:
  // True while any tween runs on the text's object; callers pick a text that is not animating.
  bool IsAnimating() const;
  void AnimateIn(const std::string& _text, engine::Sprite* _icon);
  void FailIn(engine::Sprite* _spr);
};
