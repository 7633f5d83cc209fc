#pragma once
// A pair of whole numbers, written [x, y] in data: the per-level tables of the resource nodes
// (yield and health taken) are lists of them.
#include "engine/reflect/ReflectFwd.h"
#include "prelude.h"

struct Vector2Int {
  int x = 0;
  int y = 0;
  friend bool operator==(const Vector2Int&, const Vector2Int&) = default;
};

template <>
struct engine::Codec<Vector2Int> {
  static bool Read(Vector2Int& v, const Json& j, LoadContext& ctx);
  static Json Write(const Vector2Int& v, SaveContext&);
  static std::string Kind() { return "Vector2Int"; }
};

// A whole number from x to y, both included; the pair (0, 0) always gives 0. This is how both
// tables of a resource node are drawn from.
int DrawFromRange(const Vector2Int& range);
