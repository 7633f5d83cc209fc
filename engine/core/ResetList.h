#pragma once
// One list of resets for static single instances and static events. Every World runs it when
// it is torn down, so one test's managers never leak into the next.
//
//   ENGINE_STATIC_RESET(LevelManager) { LevelManager::instance = nullptr; LevelManager::playerDied.Clear(); }
#include <functional>

namespace engine {

class ResetList {
 public:
  static int Add(std::function<void()> reset);
  static void RunAll();
};

struct StaticResetRegistrar {
  explicit StaticResetRegistrar(void (*fn)()) { ResetList::Add(fn); }
};

}  // namespace engine

#define ENGINE_STATIC_RESET(Tag)                                                      \
  static void engine_static_reset_##Tag();                                            \
  static const ::engine::StaticResetRegistrar engine_static_reset_registrar_##Tag{    \
      &engine_static_reset_##Tag};                                                     \
  static void engine_static_reset_##Tag()
