#pragma once
// Static helpers of the maker's toolbox that the game leans on: linear mapping of a value from one
// range to another and placing a world point on a screen-pixel interface layer.
#include <string>
#include <utility>
#include <vector>

#include "prelude.h"

namespace engine {
class Camera;
class Collider;
class LineRenderer;
class Renderer;
}  // namespace engine

namespace Velmo::Tools {

class VelmoUtilities {
 public:
  VelmoUtilities() = delete;

  // (x - in_min) * (out_max - out_min) / (in_max - in_min) + out_min, in single precision and in
  // that order. Nothing is clamped: inputs outside [in_min, in_max] land outside the output range.
  static float Map(float x, float in_min, float in_max, float out_min, float out_max);

  // Where a world point shows on an interface layer measured in screen pixels (a screen-space
  // canvas): the point's pixel position through `camera`, taken at depth 0 into the local space
  // of `parent`, as x and y. Without a camera or a parent there is nowhere to map to: (0, 0).
  static Vector2 WorldToCanvasPosition(Vector3 worldPosition, const engine::Camera* camera, Transform* parent);

  // ---- names and numbers ----
  // The shape of the "RandomNames" text asset: {"Names": ["...", ...]}.
  struct NamesDataWrapper {
    std::vector<std::string> Names;
  };
  static constexpr const char* kNamesResource = "RandomNames.json";
  // A uniformly random handle from the built-in table of 84.
  static std::string GenerateRandomName();
  static const std::vector<std::string>& RandomNames();
  // A uniformly random entry of the "RandomNames" asset; empty text (and an error in the log)
  // when the asset is missing, unreadable or holds no names.
  static std::string GenerateRandomNameJson();
  // `quantity` distinct numbers from [0, maxRange), in draw order, none of `numbersToIgnore`.
  // Asking for more than the range holds gives every number it holds (and a warning) instead of
  // drawing for ever.
  static std::vector<int> GenerateRandomNumberArray(int quantity, int maxRange);
  static std::vector<int> GenerateRandomNumberArray(int quantity, int maxRange, const std::vector<int>& numbersToIgnore);

  // In place: for k from the length down to 2, swap element k - 1 with a random one of [0, k).
  template <class T>
  static void Shuffle(std::vector<T>& items) {
    for (int k = static_cast<int>(items.size()); k > 1; --k) {
      const int j = Random::Range(0, k);
      std::swap(items[static_cast<size_t>(k - 1)], items[static_cast<size_t>(j)]);
    }
  }

  // In-place ascending sort of items[left..right].
  static void Quick_Sort(std::vector<int>& items, int left, int right);

  // ---- user interface ----
  // Whether the pointer (the mouse, or the first finger) is over any user-interface target.
  static bool MouseOverUI();

  // ---- shading values, through one shared property block ----
  static void ClearMaterialPropertyBlock();
  static void ChangeMaterialColor(engine::Renderer& render, const Color& newColor, const std::string& propertyName);
  static void ChangeMaterialTexture(engine::Renderer& render, const std::string& newTexture,
                                    const std::string& propertyName);
  // Both values, applied once. Values set earlier stay in the shared block until it is cleared.
  static void ChangeMaterialColorAndTexture(engine::Renderer& render, const Color& newColor,
                                            const std::string& newTexture, const std::string& colorPropertyName,
                                            const std::string& texturePropertyName);

  // ---- geometry ----
  // Distance from `point` to the line through p1 and p2 (to p1 when they coincide).
  static float DistanceFromPointToPlane(Vector2 point, Vector2 p1, Vector2 p2);
  // `v` turned counter-clockwise by `angle` degrees.
  static Vector2 RotateVector(Vector2 v, float angle);
  // The centre of `from`'s bounds minus the centre of `to`'s; zero when either is missing.
  static Vector3 GetCollisionAngle(const engine::Collider* from, const engine::Collider* to);
  // Fills the line with the quadratic Bezier curve through the first three children of `points`,
  // at t = 0, 1/vertexCount, 2/vertexCount, ... up to 1.
  static void Curve(engine::LineRenderer& line, float vertexCount, const Transform& points);
};

}  // namespace Velmo::Tools
