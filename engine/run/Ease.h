#pragma once
// Named easing shapes for tweens and authored data: each maps progress t in [0, 1] to an
// eased fraction that starts at 0 and ends at 1 (back and elastic overshoot in between).
#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InSine, OutSine, InOutSine,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// t is clamped to [0, 1]; the ends are exact (0 -> 0, 1 -> 1) for every shape.
float Evaluate(Ease ease, float t);

// Accepts the enumerator names in any letter case, with or without an "ease" prefix
// ("OutBack", "outback", "easeOutBack"); nothing for an unknown name.
std::optional<Ease> ParseEase(std::string_view name);

// The enumerator name ("InOutSine"), for data written back and for messages.
std::string_view EaseName(Ease ease);

}  // namespace engine
