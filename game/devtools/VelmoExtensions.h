#pragma once
// Small vector helpers of the maker's toolbox, written as free-standing "extension" functions.
#include <string>
#include <vector>

#include "devtools/VelmoUtilities.h"
#include "prelude.h"

namespace Velmo::Tools {

class VelmoExtensions {
 public:
  VelmoExtensions() = delete;

  // A copy of `vectorToClamp` whose components are clamped to [min, max] wherever the matching
  // component of `axisToClamp` is non-zero; the other components pass through unchanged.
  static Vector3 VectorClamp(Vector3 vectorToClamp, const Vector3& axisToClamp, float min, float max);
  static Vector2 VectorClamp(Vector2 vectorToClamp, const Vector2& axisToClamp, float min, float max);

  // The same clamp, applied to the given vector in place.
  static void ClampVector(Vector3& vectorToClamp, const Vector3& axisToClamp, float min, float max);
  static void ClampVector(Vector2& vectorToClamp, const Vector2& axisToClamp, float min, float max);

  // False when the name is empty, shorter than minLength, at least maxLength long, or starts or
  // ends with a space. Otherwise true without a character set, and with one only when every
  // character of the name is in it (the set lists the characters allowed).
  static bool VerifyName(const std::string& nameToVerify, short minLength, short maxLength,
                         const std::vector<char>* invalidChars = nullptr);
  // The text without any of the characters listed.
  static std::string ReplaceChars(const std::string& stringToReplace, const std::string& stringArray);
  static std::string ReplaceChars(const std::string& stringToReplace, const std::vector<char>& chars);

  // a - b, and a - b normalised (zero for equal points).
  static Vector3 Direction(const Vector3& a, const Vector3& b) { return a - b; }
  static Vector2 Direction(const Vector2& a, const Vector2& b) { return a - b; }
  static Vector3 NormalizedDirection(const Vector3& a, const Vector3& b);
  static Vector2 NormalizedDirection(const Vector2& a, const Vector2& b);
  // The same, stored into a.
  static void GetDirection(Vector3& a, const Vector3& b) { a = Direction(a, b); }
  static void GetDirection(Vector2& a, const Vector2& b) { a = Direction(a, b); }
  static void GetNormalizedDirection(Vector3& a, const Vector3& b) { a = NormalizedDirection(a, b); }
  static void GetNormalizedDirection(Vector2& a, const Vector2& b) { a = NormalizedDirection(a, b); }

  // x and z exactly equal, y ignored.
  static bool VectorsEqualIgnoreY(const Vector3& a, const Vector3& b) { return a.x == b.x && a.z == b.z; }
  // Every component within `tolerance`.
  static bool VectorsEqual(const Vector3& a, const Vector3& b, float tolerance);
  static bool VectorsEqual(const Vector2& a, const Vector2& b, float tolerance);

  template <class T>
  static void Shuffle(std::vector<T>& items) {
    VelmoUtilities::Shuffle(items);
  }
};

}  // namespace Velmo::Tools
