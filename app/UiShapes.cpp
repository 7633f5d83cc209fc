/*
 * Builds the drawn geometry of an image in two stages: the sprite's shape becomes an outline in
 * the unit square, and the outline becomes a flat list of points, three to a triangle. An unfilled
 * or completely filled image is a plain fan around the centre. A partial bar cuts that fan along a
 * straight edge, while a partial radial fill casts rays at the outline and fans the points they
 * hit. Nothing is kept between calls, so the result depends on the arguments alone.
 */
#include "app/UiShapes.h"

#include <algorithm>
#include <cmath>

namespace app {

using engine::SpriteShape;
using engine::Vector2;
using FillMethod = engine::Image::FillMethod;

namespace {

constexpr float kDeg = engine::math::kDeg2Rad;
constexpr Vector2 kCentre{0.5f, 0.5f};

// Both ends of the arc are included, so `steps` segments append `steps` + 1 points and a full turn
// repeats its first point at the end. Angles that grow run counter-clockwise.
void Ellipse(std::vector<Vector2>& out, const Vector2& c, const Vector2& r, float fromDeg, float toDeg, int steps) {
  for (int i = 0; i <= steps; ++i) {
    const float a = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(steps)) * kDeg;
    out.push_back(c + Vector2(std::cos(a) * r.x, std::sin(a) * r.y));
  }
}

// A closed ring of n points gives n triangles, the last joining back to the first point; an open
// one gives n - 1. An empty ring adds nothing.
void Fan(std::vector<Vector2>& out, const Vector2& c, const std::vector<Vector2>& ring, bool closed) {
  const size_t n = ring.size();
  for (size_t i = 0; i + (closed ? 0 : 1) < n; ++i) {
    out.push_back(c);
    out.push_back(ring[i]);
    out.push_back(ring[(i + 1) % n]);
  }
}

// The part of a convex polygon on the side of the line where `inside` holds (Sutherland–Hodgman).
template <class Side>
std::vector<Vector2> Clip(const std::vector<Vector2>& poly, Side&& side) {
  std::vector<Vector2> out;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vector2& a = poly[i];
    const Vector2& b = poly[(i + 1) % poly.size()];
    const float da = side(a), db = side(b);
    if (da >= 0.0f) out.push_back(a);
    // The edge crosses the line, so da and db lie on different sides and their difference is not
    // zero. With da = 0.2 and db = -0.3 the new point lies 0.4 of the way from a to b.
    if ((da >= 0.0f) != (db >= 0.0f)) out.push_back(a + (b - a) * (da / (da - db)));
  }
  return out;
}

// The farthest point of the outline along a ray from `c`; `c` itself when the ray misses.
Vector2 RayHit(const std::vector<Vector2>& outline, const Vector2& c, const Vector2& d) {
  float best = -1.0f;
  for (size_t i = 0; i < outline.size(); ++i) {
    const Vector2 a = outline[i], e = outline[(i + 1) % outline.size()] - a;
    const float denom = d.x * e.y - d.y * e.x;
    // An edge parallel to the ray has no single crossing point and would divide by zero; its
    // neighbours supply the hit instead.
    if (std::abs(denom) < 1e-9f) continue;
    const Vector2 ac = a - c;
    const float t = (ac.x * e.y - ac.y * e.x) / denom;
    const float u = (ac.x * d.y - ac.y * d.x) / denom;
    // t is the distance along the ray and u the position along the edge. The small tolerance lets
    // a ray through a corner count for the edges meeting there. The largest t wins because a
    // centre lying on the outline also hits its own edges at zero.
    if (t >= -1e-6f && u >= -1e-6f && u <= 1.0f + 1e-6f) best = std::max(best, t);
  }
  return best > 0.0f ? c + d * best : c;
}

// Centre, starting angle and signed sweep (degrees, negative clockwise) of a radial fill.
void RadialFrame(const ImageFill& f, Vector2& centre, float& start, float& sweep) {
  // Wraps any origin into 0 to 3, negative ones too: -1 becomes 3.
  const int o = ((f.origin % 4) + 4) % 4;
  switch (f.method) {
    case FillMethod::Radial90: {
      static const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      centre = corners[o];
      // Origin 0 sits in the lower-left corner and sweeps from straight up (90) to the right (0);
      // each further origin turns the start another 90 degrees clockwise.
      start = 90.0f - 90.0f * static_cast<float>(o);
      sweep = -90.0f;
      break;
    }
    case FillMethod::Radial180: {
      static const Vector2 edges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      centre = edges[o];
      start = 180.0f - 90.0f * static_cast<float>(o);
      sweep = -180.0f;
      break;
    }
    default:
      centre = kCentre;
      start = -90.0f + 90.0f * static_cast<float>(o);
      sweep = -360.0f;
      break;
  }
  if (!f.clockwise) {
    // Counter-clockwise fills sweep the same area from its other edge.
    start += sweep;
    sweep = -sweep;
  }
}

std::vector<Vector2> RadialTriangles(const std::vector<Vector2>& outline, const ImageFill& f) {
  Vector2 c;
  float start = 0.0f, sweep = 0.0f;
  RadialFrame(f, c, start, sweep);
  const float reach = std::abs(sweep) * f.amount;  // degrees covered
  const float dir = sweep < 0.0f ? -1.0f : 1.0f;
  std::vector<float> steps;
  // Steps are at most 4 degrees wide, with at least two of them: half of a full circle covers 180
  // degrees in 45 steps.
  const int n = std::max(2, static_cast<int>(std::ceil(reach / 4.0f)));
  for (int i = 0; i <= n; ++i) steps.push_back(reach * static_cast<float>(i) / static_cast<float>(n));
  // Corners of the outline inside the sweep are hit exactly, so straight edges stay straight.
  for (const Vector2& v : outline) {
    const Vector2 rel = v - c;
    // A corner lying on the centre itself has no direction, as happens when a square fills from a
    // corner.
    if (glm::length(rel) < 1e-6f) continue;
    const float a = std::atan2(rel.y, rel.x) / kDeg;
    // Degrees from the start, measured in the direction of the sweep; the added 720 keeps the
    // remainder from going negative. For a clockwise sweep from -90, a corner at -135 lies 45
    // degrees along.
    const float along = std::fmod((a - start) * dir + 720.0f, 360.0f);
    if (along > 0.0f && along < reach) steps.push_back(along);
  }
  // The corners were appended after the even steps, and the fan joins neighbours, so the angles
  // must be in order.
  std::sort(steps.begin(), steps.end());
  std::vector<Vector2> ring;
  for (float s : steps) {
    const float a = (start + dir * s) * kDeg;
    ring.push_back(RayHit(outline, c, Vector2(std::cos(a), std::sin(a))));
  }
  std::vector<Vector2> out;
  Fan(out, c, ring, false);
  return out;
}

std::vector<Vector2> BarTriangles(const std::vector<Vector2>& outline, const ImageFill& f) {
  const bool horizontal = f.method == FillMethod::Horizontal;
  const bool fromFar = (f.origin % 2) == 1;  // right, or top
  const float edge = fromFar ? 1.0f - f.amount : f.amount;
  // Positive on the side that is kept, as Clip expects. A fill of 0.3 from the far side puts the
  // edge at 0.7 and keeps what lies beyond it.
  auto side = [&](const Vector2& p) {
    const float x = horizontal ? p.x : p.y;
    return fromFar ? x - edge : edge - x;
  };
  std::vector<Vector2> full, out;
  // Clip needs convex input and a star is not convex, so each triangle of the fan is cut on its
  // own.
  Fan(full, kCentre, outline, true);
  for (size_t i = 0; i + 2 < full.size(); i += 3) {
    const std::vector<Vector2> piece = Clip(std::vector<Vector2>{full[i], full[i + 1], full[i + 2]}, side);
    // Cutting a triangle can leave four corners, which become two triangles sharing the first
    // corner.
    for (size_t k = 1; k + 1 < piece.size(); ++k) {
      // A triangle cut down to a sliver along the fill edge draws nothing.
      const Vector2 a = piece[k] - piece[0], b = piece[k + 1] - piece[0];
      if (std::abs(a.x * b.y - a.y * b.x) < 1e-9f) continue;
      out.push_back(piece[0]);
      out.push_back(piece[k]);
      out.push_back(piece[k + 1]);
    }
  }
  return out;
}

}  // namespace

std::vector<Vector2> ShapeOutline(SpriteShape shape, const Vector2& pixelSize) {
  std::vector<Vector2> o;
  // A rectangle without width or height would otherwise divide by zero in the rounded corners.
  const float w = std::max(pixelSize.x, 1e-3f), h = std::max(pixelSize.y, 1e-3f);
  switch (shape) {
    case SpriteShape::Circle:
      Ellipse(o, kCentre, {0.5f, 0.5f}, 0.0f, 360.0f, 48);
      // Drops the repeated first point, leaving 48 distinct ones.
      o.pop_back();
      break;
    case SpriteShape::RoundedSquare: {
      const float r = 0.2f * std::min(w, h);
      // Dividing by each side undoes the stretch to the rectangle: at 200 by 100 pixels the radius
      // is 20, so 0.1 across and 0.2 up.
      const Vector2 rr(r / w, r / h);
      Ellipse(o, {1 - rr.x, rr.y}, rr, -90, 0, 6);
      Ellipse(o, {1 - rr.x, 1 - rr.y}, rr, 0, 90, 6);
      Ellipse(o, {rr.x, 1 - rr.y}, rr, 90, 180, 6);
      Ellipse(o, {rr.x, rr.y}, rr, 180, 270, 6);
      break;
    }
    case SpriteShape::Triangle:
      o = {{0, 0}, {1, 0}, {0.5f, 1}};
      break;
    case SpriteShape::Diamond:
      o = {{0.5f, 0}, {1, 0.5f}, {0.5f, 1}, {0, 0.5f}};
      break;
    case SpriteShape::Star:
      for (int i = 0; i < 10; ++i) {
        // Starts at the top tip and alternates tips with inner notches every 36 degrees.
        const float a = (90.0f + 36.0f * static_cast<float>(i)) * kDeg;
        const float r = i % 2 == 0 ? 0.5f : 0.2f;
        o.push_back(kCentre + Vector2(std::cos(a), std::sin(a)) * r);
      }
      break;
    case SpriteShape::Square:
      o = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      break;
  }
  return o;
}

std::vector<Vector2> ImageTriangles(SpriteShape shape, const Vector2& pixelSize, const ImageFill& fill) {
  const std::vector<Vector2> outline = ShapeOutline(shape, pixelSize);
  // A clamp alone would let NaN through; any amount that is not finite counts as zero, which hides
  // a filled image.
  const float amount = std::isfinite(fill.amount) ? std::clamp(fill.amount, 0.0f, 1.0f) : 0.0f;
  if (fill.enabled && amount <= 0.0f) return {};
  if (!fill.enabled || amount >= 1.0f) {
    std::vector<Vector2> out;
    Fan(out, kCentre, outline, true);
    return out;
  }
  // The helpers read the amount from the fill, so they get a copy holding the clamped value.
  ImageFill f = fill;
  f.amount = amount;
  if (f.method == FillMethod::Horizontal || f.method == FillMethod::Vertical) return BarTriangles(outline, f);
  return RadialTriangles(outline, f);
}

float TrianglesArea(const std::vector<Vector2>& t) {
  float area = 0.0f;
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    const Vector2 a = t[i + 1] - t[i], b = t[i + 2] - t[i];
    // The absolute value makes the winding irrelevant, so triangles listed either way round add up
    // instead of cancelling.
    area += 0.5f * std::abs(a.x * b.y - a.y * b.x);
  }
  return area;
}

}  // namespace app
