#pragma once

#include <cstdint>

namespace engine {

// Seedable pseudo-random numbers that give the same sequence for a seed on every machine and
// compiler: xoshiro256** seeded through SplitMix64, with our own mapping to ranges (the standard
// distributions are implementation-defined). Not thread-safe: one instance per thread.
class Random {
 public:
  explicit Random(uint64_t seed);
  void Seed(uint64_t seed);

  uint64_t NextU64();
  // Uniform in [min, maxExclusive); returns min when maxExclusive <= min.
  int Int(int min, int maxExclusive);
  // Uniform in [min, max], both ends included; the bounds may come in either order.
  float Float(float min, float max);
  // Uniform in [0, 1], both ends included.
  float Value();

  // The generator in use: the one set by SetCurrent, else a process default seeded from the
  // system's entropy source. nullptr restores the default.
  static Random& Current();
  static void SetCurrent(Random* random);
  static int Range(int min, int maxExclusive) { return Current().Int(min, maxExclusive); }
  static float Range(float min, float max) { return Current().Float(min, max); }

 private:
  uint64_t state_[4];
};

}  // namespace engine
