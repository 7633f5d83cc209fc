#pragma once
// One material row of a building's panel: "12/50" beside the material's icon.
#include <string>

#include "prelude.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

class NeedInfo : public Behaviour {
 public:
  static constexpr float kAnimateTime = 0.2f;

  Ref<engine::Text> infoText;
  Ref<engine::Image> rend;

  void Start() override;

  void SetText(const std::string& _text);
  void SetIcon(engine::Sprite* _spr);
  // Pops the row in after `_delay` at the local height `_yPos`.
  void AnimateIn(float _delay, float _yPos);
  void AnimateOut();
};
