#pragma once
// Runs layout over a subtree: every layout element measures itself (children before parents),
// then every controller places (parents before children), horizontally and then vertically.
// The UI system rebuilds every layout at the end of each frame; call this when code needs the
// positions at once (right after adding rows, say).
namespace engine {

class RectTransform;

class LayoutRebuilder {
 public:
  static void ForceRebuildLayoutImmediate(RectTransform& root);
};

}  // namespace engine
