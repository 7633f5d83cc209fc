#include "buildings/Vector2Int.h"

#include "engine/reflect/Codec.h"

bool engine::Codec<Vector2Int>::Read(Vector2Int& v, const Json& j, LoadContext& ctx) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer()) {
    ctx.Error("expected two whole numbers [x, y], got " + JsonKind(j));
    return false;
  }
  v.x = j[0].get<int>();
  v.y = j[1].get<int>();
  return true;
}

engine::Json engine::Codec<Vector2Int>::Write(const Vector2Int& v, SaveContext&) { return Json::array({v.x, v.y}); }


int DrawFromRange(const Vector2Int& range) {
  // The generator's upper bound is exclusive; an upper end of 0 stays 0 so that (0, 0) draws 0.
  const int maxExclusive = range.y != 0 ? range.y + 1 : 0;
  return Random::Range(range.x, maxExclusive);
}
