#pragma once
// The geometry of UI images: a sprite's drawn shape as triangles in the unit square of its
// rectangle (u to the right, v upwards), and the part a filled image shows (bars that grow from
// an edge, radial timers that sweep from an origin around a centre, an edge midpoint or a corner).
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace app {

struct ImageFill {
  bool enabled = false;  // Filled images only
  engine::Image::FillMethod method = engine::Image::FillMethod::Radial360;
  int origin = 0;
  bool clockwise = true;
  float amount = 1.0f;
};

// The shape's outline, counter-clockwise. `pixelSize` keeps rounded corners and circles round.
std::vector<engine::Vector2> ShapeOutline(engine::SpriteShape shape, const engine::Vector2& pixelSize);

// Triangles, three points each, of what the image shows.
std::vector<engine::Vector2> ImageTriangles(engine::SpriteShape shape, const engine::Vector2& pixelSize,
                                            const ImageFill& fill);

// Sum of the triangles' areas (in unit-square units).
float TrianglesArea(const std::vector<engine::Vector2>& triangles);

}  // namespace app
