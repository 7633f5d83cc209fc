#pragma once
// Booting the shipped game in a test the way the executable does: the boot scene, its wait and
// its two loads, each load taking one frame in fixed-step time.
#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace test {

// At 60 frames a second: 24 frames of the boot's 0.4 s wait, the static scene in the 25th, the
// dynamic one in the 26th, which reports loading done.
inline constexpr int kLoadingDoneFrame = 26;

// Boots and lets the island settle for half a second; a failure says why (the log's errors, or
// loading taking other frames than kLoadingDoneFrame).
testing::AssertionResult BootShippedWorld(TestWorld& tw);

}  // namespace test
