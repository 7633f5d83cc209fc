/*
 * Maps progress to an eased fraction with one closed formula per shape, and converts shapes to and
 * from text. Evaluate answers for the ends itself, so Shape sees only values strictly between 0
 * and 1 and its formulas need not be exact at the ends. Parsing and naming scan the same table, so
 * a new shape needs both a case in Shape and a row in kNames.
 */
#include "engine/run/Ease.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;          // about 10 % overshoot
constexpr float kBackInOut = kBack * 1.525f;
// Periods are in units of the sine's argument: progress itself for the one-sided shapes, 2t - 1
// for the two-sided one.
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticPeriodInOut = 0.45f;

// Four arcs of one parabola. Since n is d squared, the first reaches 1 at t = 1/d; each later arc
// shifts t to its own centre and is lifted so that its edges also meet 1. The second, half as
// wide, rises 0.25 above its low point of 0.75.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The same bounce turned round: InBounce(0.2) is 1 - OutBounce(0.8).
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

float InElastic(float t) {
  // A quarter-period shift puts the sine at -1 when u is 0, so the curve arrives at 1. At t = 0
  // the formula would leave about -0.0005, which Evaluate's end check replaces with 0.
  const float s = kElasticPeriod / 4.0f;
  const float u = t - 1.0f;
  return -std::pow(2.0f, 10.0f * u) * std::sin((u - s) * (2.0f * kPi) / kElasticPeriod);
}

float OutElastic(float t) {
  // The same shift makes the sine start at -1, which cancels the added 1 at t = 0.
  const float s = kElasticPeriod / 4.0f;
  return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2.0f * kPi) / kElasticPeriod) + 1.0f;
}

float InOutElastic(float t) {
  const float p = kElasticPeriodInOut;
  const float s = p / 4.0f;
  // Recentres progress to -1..1. At u = 0 the wave is -1 and both branches give 0.5, so the halves
  // join without a jump.
  const float u = 2.0f * t - 1.0f;
  const float wave = std::sin((u - s) * (2.0f * kPi) / p);
  if (u < 0.0f) return -0.5f * std::pow(2.0f, 10.0f * u) * wave;
  return 0.5f * std::pow(2.0f, -10.0f * u) * wave + 1.0f;
}

float InOutBack(float t) {
  const float s = kBackInOut;
  // Both halves give 0.5 where they meet, at u = 1 before the shift and -1 after it.
  float u = 2.0f * t;
  if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
  u -= 2.0f;
  return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
}

float Shape(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      const float u = t - 1.0f;
      return u * u * u + 1.0f;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      const float u = 2.0f * t - 2.0f;
      return 0.5f * u * u * u + 1.0f;
    }
    case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine: return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
    // Negative until t reaches kBack / (kBack + 1), about 0.63, so callers must accept values
    // outside 0..1.
    case Ease::InBack: return t * t * ((kBack + 1.0f) * t - kBack);
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f;
    }
    case Ease::InOutBack: return InOutBack(t);
    case Ease::InElastic: return InElastic(t);
    case Ease::OutElastic: return OutElastic(t);
    case Ease::InOutElastic: return InOutElastic(t);
    case Ease::InBounce: return InBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      // Each half runs a full bounce at half height: t = 0.75 gives 0.5 * OutBounce(0.5) + 0.5,
      // about 0.883.
      return t < 0.5f ? 0.5f * InBounce(2.0f * t) : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
  }
  // Reached only by a value that is no enumerator, such as a cast integer; it acts as Linear.
  return t;
}

struct Named {
  std::string_view name;
  Ease ease;
};

// The count must match the rows: a surplus element would have an empty name and match an empty
// string.
constexpr std::array<Named, 19> kNames{{
    {"Linear", Ease::Linear},
    {"InQuad", Ease::InQuad}, {"OutQuad", Ease::OutQuad}, {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic}, {"OutCubic", Ease::OutCubic}, {"InOutCubic", Ease::InOutCubic},
    {"InSine", Ease::InSine}, {"OutSine", Ease::OutSine}, {"InOutSine", Ease::InOutSine},
    {"InBack", Ease::InBack}, {"OutBack", Ease::OutBack}, {"InOutBack", Ease::InOutBack},
    {"InElastic", Ease::InElastic}, {"OutElastic", Ease::OutElastic},
    {"InOutElastic", Ease::InOutElastic},
    {"InBounce", Ease::InBounce}, {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce},
}};

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values, which a plain char can hold, hence the
           // casts.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::optional<Ease> Lookup(std::string_view name) {
  for (const Named& n : kNames) {
    if (SameLetters(n.name, name)) return n.ease;
  }
  return std::nullopt;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  if (!(t > 0.0f)) return 0.0f;  // also catches NaN
  if (t >= 1.0f) return 1.0f;
  return Shape(ease, t);
}

std::optional<Ease> ParseEase(std::string_view name) {
  if (auto e = Lookup(name)) return e;
  constexpr std::string_view kPrefix = "ease";
  // The strict size test makes "ease" alone an unknown name. The prefix is taken off once:
  // "easeOutBack" is looked up as "OutBack".
  if (name.size() > kPrefix.size() && SameLetters(name.substr(0, kPrefix.size()), kPrefix)) {
    return Lookup(name.substr(kPrefix.size()));
  }
  return std::nullopt;
}

std::string_view EaseName(Ease ease) {
  for (const Named& n : kNames) {
    if (n.ease == ease) return n.name;
  }
  // The same fallback as in Shape, so an unlisted value is named for the way it behaves.
  return "Linear";
}

}  // namespace engine
