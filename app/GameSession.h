#pragma once
// What the window and the headless runs share: building the World over the save, loading the
// start scene, and noticing broken content.
#include <memory>
#include <string>

#include "engine/core/World.h"

struct Options;

std::unique_ptr<engine::World> CreateWorld(const Options& options, const std::string& savePath);
// Loads the start scene; on broken content prints every problem and returns false.
bool LoadStartScene(engine::World& world, const Options& options);
// True (after printing the problems) when an asynchronous scene load failed.
bool ContentFailed(engine::World& world);
