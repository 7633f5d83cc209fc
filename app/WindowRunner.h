#pragma once
#include <string>

struct Options;

// Plays in a window: fixed game steps of 1/60 s, one per displayed frame. With a screenshot
// path it renders until the world has loaded, writes the PNG and exits.
int RunWindow(const Options& options, const std::string& savePath);
