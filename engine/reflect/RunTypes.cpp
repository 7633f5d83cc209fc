// Declarations of the timing vocabulary for data: eases are named in scene data.
#include "engine/reflect/Reflect.h"
#include "engine/run/Ease.h"

namespace engine {

REFLECT_ENUM(Ease, {"Linear", 0}, {"InQuad", 1}, {"OutQuad", 2}, {"InOutQuad", 3}, {"InCubic", 4}, {"OutCubic", 5},
             {"InOutCubic", 6}, {"InSine", 7}, {"OutSine", 8}, {"InOutSine", 9}, {"InBack", 10}, {"OutBack", 11},
             {"InOutBack", 12}, {"InElastic", 13}, {"OutElastic", 14}, {"InOutElastic", 15}, {"InBounce", 16},
             {"OutBounce", 17}, {"InOutBounce", 18});

}  // namespace engine
