#pragma once
// One screen of the game (menu, game HUD, finish): the root object of its widgets. Leaving a
// screen locks its first button at once and hides the screen once its way out has played.
#include <vector>

#include "prelude.h"

namespace engine {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine

class State : public Behaviour {
 public:
  // How long every screen kind takes to leave.
  static constexpr float kAnimOutTime = 0.3f;

  // The screen starts hidden.
  bool disableOnAwake = false;
  std::vector<Ref<engine::CanvasGroup>> alphas;
  std::vector<Ref<engine::RectTransform>> rects;
  std::vector<Ref<engine::Text>> txts;
  // The first one is locked when the screen leaves.
  std::vector<Ref<engine::Button>> btns;
  // Seconds between leaving and hiding.
  float animOutTime = 0.0f;

  void Awake() override;

  virtual void Initialize();
  // Entering: the screen's reset, then `delay` seconds. Run it as a routine.
  virtual Routine AnimateIn(float delay);
  virtual void AnimateOut();

  // Hides the screen; scheduled by AnimateOut.
  void DesactivateState();

 protected:
  // Puts the screen's widgets back before it enters; the screens have nothing to reset.
  virtual void ResetScreen();
};
