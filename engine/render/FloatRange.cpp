/*
 * Reads and writes a FloatRange as either one number or a pair.
 */
#include "engine/render/FloatRange.h"

#include "engine/reflect/Codec.h"

namespace engine {

bool Codec<FloatRange>::Read(FloatRange& r, const Json& j, LoadContext& ctx) {
  if (j.is_number()) {
    r = FloatRange(j.get<float>());
    return true;
  }
  float v[2];
  if (!j.is_array()) {
    ctx.Error("expected a number or [min, max], got " + JsonKind(j));
    return false;
  }
  // v is uninitialised until ReadFloats succeeds, so it must not be used after a failure.
  if (!ReadFloats(j, v, 2, 2, ctx)) return false;
  r = FloatRange(v[0], v[1]);
  return true;
}

Json Codec<FloatRange>::Write(const FloatRange& r, SaveContext&) {
  // Equal bounds collapse to one number: [3, 3] is written as 3.
  return r.constant() ? Json(r.min) : Json::array({r.min, r.max});
}

}  // namespace engine
