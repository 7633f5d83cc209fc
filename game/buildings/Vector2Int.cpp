#include "buildings/Vector2Int.h"

int DrawFromRange(const Vector2Int& range) {
  // The generator's upper bound is exclusive; an upper end of 0 stays 0 so that (0, 0) draws 0.
  const int maxExclusive = range.y != 0 ? range.y + 1 : 0;
  return Random::Range(range.x, maxExclusive);
}
