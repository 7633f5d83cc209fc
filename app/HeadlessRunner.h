#pragma once
#include <string>

struct Options;

// Runs the game without a window at a fixed time step: deterministic for a seed. Returns the
// process exit code (non-zero when content is broken).
int RunHeadless(const Options& options, const std::string& savePath);
