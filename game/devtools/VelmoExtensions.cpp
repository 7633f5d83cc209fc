/*
 * Provides clamping, name checking, character removal, directions and tolerant comparison for
 * vectors and strings, keeping no state between calls. The clamps that return a value work on
 * their own copy and pass it to the in-place versions, which run ClampAxis on each component. The
 * character-list form of ReplaceChars likewise builds a string and hands it to the other overload.
 */
#include "devtools/VelmoExtensions.h"

#include <algorithm>
#include <cmath>

namespace Velmo::Tools {
namespace {

// Clamps one component when its axis is selected. Tested against min first, then max, so a
// reversed range (min > max) still has a definite answer instead of std::clamp's undefined one.
void ClampAxis(float& value, float axis, float min, float max) {
  // Any non-zero value selects the axis, negative ones included; its size has no effect. With the
  // reversed range min = 5, max = 2, a value of 3 becomes 5 and a value of 7 becomes 2.
  if (axis == 0.0f) return;
  if (value < min)
    value = min;
  else if (value > max)
    value = max;
}

}  // namespace

Vector3 VelmoExtensions::VectorClamp(Vector3 vectorToClamp, const Vector3& axisToClamp, float min, float max) {
  ClampVector(vectorToClamp, axisToClamp, min, max);
  return vectorToClamp;
}

Vector2 VelmoExtensions::VectorClamp(Vector2 vectorToClamp, const Vector2& axisToClamp, float min, float max) {
  ClampVector(vectorToClamp, axisToClamp, min, max);
  return vectorToClamp;
}

void VelmoExtensions::ClampVector(Vector3& vectorToClamp, const Vector3& axisToClamp, float min, float max) {
  ClampAxis(vectorToClamp.x, axisToClamp.x, min, max);
  ClampAxis(vectorToClamp.y, axisToClamp.y, min, max);
  ClampAxis(vectorToClamp.z, axisToClamp.z, min, max);
}

void VelmoExtensions::ClampVector(Vector2& vectorToClamp, const Vector2& axisToClamp, float min, float max) {
  ClampAxis(vectorToClamp.x, axisToClamp.x, min, max);
  ClampAxis(vectorToClamp.y, axisToClamp.y, min, max);
}

bool VelmoExtensions::VerifyName(const std::string& nameToVerify, short minLength, short maxLength,
                                 const std::vector<char>* invalidChars) {
  const auto length = static_cast<long>(nameToVerify.size());
  // The upper bound is exclusive: a maxLength of 10 admits at most 9. Lengths are in bytes, so a
  // non-ASCII letter in UTF-8 counts more than once. The separate test for zero keeps front() and
  // back() below from reading an empty string when minLength is 0.
  if (length == 0 || length >= maxLength || length < minLength) return false;
  if (nameToVerify.front() == ' ' || nameToVerify.back() == ' ') return false;
  if (!invalidChars) return true;
  return std::all_of(nameToVerify.begin(), nameToVerify.end(), [&](char c) {
    return std::find(invalidChars->begin(), invalidChars->end(), c) != invalidChars->end();
  });
}

std::string VelmoExtensions::ReplaceChars(const std::string& stringToReplace, const std::string& stringArray) {
  std::string out;
  // Keeps the remaining characters in order: "a-b_c" without "-_" gives "abc".
  for (char c : stringToReplace)
    if (stringArray.find(c) == std::string::npos) out += c;
  return out;
}

std::string VelmoExtensions::ReplaceChars(const std::string& stringToReplace, const std::vector<char>& chars) {
  return ReplaceChars(stringToReplace, std::string(chars.begin(), chars.end()));
}

Vector3 VelmoExtensions::NormalizedDirection(const Vector3& a, const Vector3& b) {
  const Vector3 d = a - b;
  const float length = glm::length(d);
  // Equal points would otherwise divide zero by zero and spread NaN to the caller.
  return length > 0.0f ? d / length : Vector3(0.0f);
}

Vector2 VelmoExtensions::NormalizedDirection(const Vector2& a, const Vector2& b) {
  const Vector2 d = a - b;
  const float length = glm::length(d);
  return length > 0.0f ? d / length : Vector2(0.0f);
}

bool VelmoExtensions::VectorsEqual(const Vector3& a, const Vector3& b, float tolerance) {
  // The tolerance is inclusive and applies to each axis separately, not to the distance: points 1
  // apart on all three axes are equal at tolerance 1, though they lie about 1.73 apart.
  return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance && std::abs(a.z - b.z) <= tolerance;
}

bool VelmoExtensions::VectorsEqual(const Vector2& a, const Vector2& b, float tolerance) {
  return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

}  // namespace Velmo::Tools
