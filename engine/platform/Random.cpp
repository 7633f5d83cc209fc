#include "engine/platform/Random.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <random>

namespace engine {
namespace {

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

constexpr uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::atomic<Random*> g_current{nullptr};

Random& DefaultRandom() {
  static Random random([] {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
  }());
  return random;
}

}  // namespace

Random::Random(uint64_t seed) { Seed(seed); }

void Random::Seed(uint64_t seed) {
  // SplitMix64 never yields four zero words, the one state xoshiro cannot leave.
  for (uint64_t& word : state_) word = SplitMix64(seed);
}

uint64_t Random::NextU64() {
  const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
  const uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = Rotl(state_[3], 45);
  return result;
}

int Random::Int(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  // Reject the top sliver so that every value is equally likely.
  const uint64_t limit = std::numeric_limits<uint64_t>::max() - std::numeric_limits<uint64_t>::max() % span;
  uint64_t r;
  do {
    r = NextU64();
  } while (r >= limit);
  return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 steps: exactly representable, and both 0 and 1 can come out.
  constexpr float kSteps = 16777215.0f;
  return static_cast<float>(NextU64() >> 40) / kSteps;
}

float Random::Float(float min, float max) {
  const float v = Value();
  if (v == 1.0f) return max;
  const float result = static_cast<float>(min + (static_cast<double>(max) - min) * v);
  // Rounding must never push the result past the far bound.
  return std::clamp(result, std::min(min, max), std::max(min, max));
}

Random& Random::Current() {
  Random* random = g_current.load(std::memory_order_acquire);
  return random ? *random : DefaultRandom();
}

void Random::SetCurrent(Random* random) { g_current.store(random, std::memory_order_release); }

}  // namespace engine
