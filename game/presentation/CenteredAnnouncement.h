#pragma once
// One big text in the middle of the screen that pops and then fades out; a new announcement
// interrupts the one before at once. Invisible until the first one.
#include <string>

#include "prelude.h"

namespace engine {
class Text;
}

class CenteredAnnouncement : public Behaviour {
 public:
  static constexpr float kPopScale = 1.3f, kPopTime = 0.15f, kHoldTime = 0.2f;

  static inline CenteredAnnouncement* instance = nullptr;
  // The single instance, looked up in the loaded scenes (and kept) when none registered yet.
  static CenteredAnnouncement* Instance();

  Ref<engine::Text> tmp;

  void Awake() override;
  void OnDestroy() override;

  // Shows `text` in `color`, pops it and fades it out over `time` seconds.
  void Announce(const std::string& text, float time, Color color);
};
