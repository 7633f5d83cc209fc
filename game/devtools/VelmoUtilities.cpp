/*
 * Collects helpers for range mapping, canvas placement, random names and numbers, shading values
 * and simple geometry. Most of them stand alone and depend only on their arguments and the engine
 * services they query. The material functions are different: they write into one shared property
 * block, so what is set for one renderer is carried over to the next until
 * ClearMaterialPropertyBlock is called.
 */
#include "devtools/VelmoUtilities.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "devtools/SortMethods.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/ContentError.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace Velmo::Tools {

float VelmoUtilities::Map(float x, float in_min, float in_max, float out_min, float out_max) {
  // Mapping 5 from [0, 10] to [0, 100] gives 5 * 100 / 10 + 0 = 50. The output range may run
  // backwards: 2 from [0, 10] to [100, 0] gives 80. in_min and in_max must differ, or the division
  // is by zero.
  return (x - in_min) * (out_max - out_min) / (in_max - in_min) + out_min;
}

Vector2 VelmoUtilities::WorldToCanvasPosition(Vector3 worldPosition, const engine::Camera* camera,
                                              Transform* parent) {
  if (!camera || !parent) return Vector2(0.0f, 0.0f);
  // An interface rectangle may be waiting to follow the screen or its anchors; bring it up to date
  // so the conversion uses where it really is now.
  if (auto* rect = dynamic_cast<engine::RectTransform*>(parent)) rect->Refresh();
  const Vector3 screen = camera->WorldToScreenPoint(worldPosition);
  const Vector3 local = parent->InverseTransformPoint(Vector3(screen.x, screen.y, 0.0f));
  return Vector2(local.x, local.y);
}

namespace {

engine::MaterialPropertyBlock& PropertyBlock() {
  // Built on the first call rather than at program start, so no other static can reach it before
  // it exists.
  static engine::MaterialPropertyBlock block;
  return block;
}

}  // namespace

const std::vector<std::string>& VelmoUtilities::RandomNames() {
  // Built once and returned by reference, so the result stays valid between calls. Names can be
  // added or removed freely because GenerateRandomName takes its bound from size(), but the table
  // must not become empty: nothing there checks for it.
  static const std::vector<std::string> names = {
      "Blazefin",   "Mossquill",  "Tidewren",   "Cinderpaw",  "Frostwick",  "Gloomhop",   "Quarrytail",
      "Sparrowbit", "Dunerook",   "Emberloom",  "Pebblejax",  "Thornvale",  "Willowisp",  "Rustfang",
      "Marshmoth",  "Kelpstride", "Ashgrove",   "Brindlekit", "Coppercoil", "Driftmoss",  "Fernshade",
      "Grimlark",   "Hollowbee",  "Ironsprig",  "Jadecrest",  "Kindlefox",  "Lichenpup",  "Mirefly",
      "Nettlebrim", "Oakmurmur",  "Pinecask",   "Quillshard", "Reedwhisk",  "Saltmarrow", "Tallowjig",
      "Umberhoof",  "Vinewhistle","Wavecrook",  "Yarrowdusk", "Zephyrnib",  "Boulderbop", "Cragmuffin",
      "Dewtangle",  "Flintpuff",  "Gravelgrin", "Heathrumble","Inkcap",     "Junipop",    "Knollwink",
      "Lumenbark",  "Mudlark",    "Nimbusnook", "Orebiscuit", "Pumicepip",  "Quartzquip", "Rimefrond",
      "Shalesnout", "Tusktwig",   "Underbough", "Vesperfen",  "Wickerbolt", "Xylowisp",   "Yewbuckle",
      "Zincsprout", "Acornjolt",  "Bramblezip", "Cloverclank","Duskpebble", "Eelgrass",   "Fogmitten",
      "Glimmerrot", "Hazelhush",  "Icicletoe",  "Jasperjig",  "Kelvinmoss", "Loamlantern","Meadowmote",
      "Nookfinch",  "Otterquill", "Peatpepper", "Quiverleaf", "Runestump",  "Sedgesnap",  "Thistledown"};
  return names;
}

std::string VelmoUtilities::GenerateRandomName() {
  const auto& names = RandomNames();
  // The upper bound of Range is exclusive, so size() itself is never drawn as an index.
  return names[static_cast<size_t>(Random::Range(0, static_cast<int>(names.size())))];
}

std::string VelmoUtilities::GenerateRandomNameJson() {
  World* world = World::Current();
  // Assets are reached through the current world; without one the result is empty text and, unlike
  // the failures below, no log entry.
  if (!world) return "";
  engine::Json doc;
  std::vector<engine::ContentError> problems;
  if (!world->assets().ReadJson(kNamesResource, doc, problems)) {
    Log::Error(engine::FormatErrors(problems));
    return "";
  }
  NamesDataWrapper wrapper;
  // A document that is not an object, or whose "Names" is not an array, leaves the wrapper empty
  // and ends in the error below. Entries that are not strings are skipped without failing the
  // rest: ["A", 3, "B"] draws from A and B.
  if (auto it = doc.find("Names"); doc.is_object() && it != doc.end() && it->is_array())
    for (const auto& name : *it)
      if (name.is_string()) wrapper.Names.push_back(name.get<std::string>());
  if (wrapper.Names.empty()) {
    Log::Error(std::string(kNamesResource) + ": \"Names\" holds no names");
    return "";
  }
  return wrapper.Names[static_cast<size_t>(Random::Range(0, static_cast<int>(wrapper.Names.size())))];
}

std::vector<int> VelmoUtilities::GenerateRandomNumberArray(int quantity, int maxRange) {
  return GenerateRandomNumberArray(quantity, maxRange, {});
}

std::vector<int> VelmoUtilities::GenerateRandomNumberArray(int quantity, int maxRange,
                                                           const std::vector<int>& numbersToIgnore) {
  std::vector<int> drawn;
  if (quantity <= 0 || maxRange <= 0) return drawn;
  auto ignored = [&](int n) { return std::find(numbersToIgnore.begin(), numbersToIgnore.end(), n) != numbersToIgnore.end(); };
  int available = 0;
  // Counted number by number instead of subtracting the size of the ignore list, because that list
  // may hold duplicates or values outside the range. With maxRange 5 and {1, 1, 9} ignored, 4
  // numbers remain.
  for (int n = 0; n < maxRange; ++n) available += ignored(n) ? 0 : 1;
  if (quantity > available) {
    Log::Warning("GenerateRandomNumberArray: " + std::to_string(quantity) + " numbers asked for, only " +
                 std::to_string(available) + " to draw from");
    // The loop below ends only when it has found `quantity` distinct numbers, so the request must
    // not exceed what exists.
    quantity = available;
  }
  // Draws again whenever a number is ignored or already taken. This is quick while many numbers
  // are free but slows as they run out: finding the last free number out of 100 takes about 100
  // draws on average.
  while (static_cast<int>(drawn.size()) < quantity) {
    const int n = Random::Range(0, maxRange);
    if (ignored(n) || std::find(drawn.begin(), drawn.end(), n) != drawn.end()) continue;
    drawn.push_back(n);
  }
  return drawn;
}

void VelmoUtilities::Quick_Sort(std::vector<int>& items, int left, int right) {
  SortMethods::Quick_Sort(items, left, right);
}

bool VelmoUtilities::MouseOverUI() {
  engine::EventSystem* events = engine::EventSystem::current();
  // Without an event system there is nothing to hit, so the pointer counts as being off the
  // interface.
  if (!events) return false;
  const Vector3 mouse = engine::Input::mousePosition();
  return !events->RaycastAll(Vector2(mouse.x, mouse.y)).empty();
}

void VelmoUtilities::ClearMaterialPropertyBlock() { PropertyBlock().Clear(); }

void VelmoUtilities::ChangeMaterialColor(engine::Renderer& render, const Color& newColor,
                                         const std::string& propertyName) {
  // The renderer receives the whole block, not just this colour. If ChangeMaterialTexture ran
  // earlier for another renderer, its texture is sent along here too unless the block was cleared
  // in between.
  PropertyBlock().SetColor(propertyName, newColor);
  render.SetPropertyBlock(PropertyBlock());
}

void VelmoUtilities::ChangeMaterialTexture(engine::Renderer& render, const std::string& newTexture,
                                           const std::string& propertyName) {
  PropertyBlock().SetTexture(propertyName, newTexture);
  render.SetPropertyBlock(PropertyBlock());
}

void VelmoUtilities::ChangeMaterialColorAndTexture(engine::Renderer& render, const Color& newColor,
                                                   const std::string& newTexture, const std::string& colorPropertyName,
                                                   const std::string& texturePropertyName) {
  PropertyBlock().SetColor(colorPropertyName, newColor);
  PropertyBlock().SetTexture(texturePropertyName, newTexture);
  render.SetPropertyBlock(PropertyBlock());
}

float VelmoUtilities::DistanceFromPointToPlane(Vector2 point, Vector2 p1, Vector2 p2) {
  const float length = glm::length(p2 - p1);
  if (length == 0.0f) return glm::length(point - p1);
  // The cross product of the line's direction and the offset to the point, divided by the line's
  // length. For p1 (0, 0), p2 (4, 0) and point (2, 3) that is |4 * -3 - (-2) * 0| / 4 = 3. The
  // line has no ends, so point (10, 3) also gives 3, and the absolute value drops which side the
  // point is on.
  return std::abs((p2.x - p1.x) * (p1.y - point.y) - (p1.x - point.x) * (p2.y - p1.y)) / length;
}

Vector2 VelmoUtilities::RotateVector(Vector2 v, float angle) {
  // cos and sin take radians. Turning (1, 0) by 90 degrees gives (0, 1), up to rounding.
  const float radians = angle * (3.14159265f / 180.0f);
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return Vector2(c * v.x - s * v.y, s * v.x + c * v.y);
}

Vector3 VelmoUtilities::GetCollisionAngle(const engine::Collider* from, const engine::Collider* to) {
  if (!from || !to) return Vector3(0.0f);
  // Points from `to` towards `from` and is not normalised, so its length is the distance between
  // the two centres.
  return from->bounds().center - to->bounds().center;
}

void VelmoUtilities::Curve(engine::LineRenderer& line, float vertexCount, const Transform& points) {
  // A negative count would step t downwards and the loop would never end; the negated test also
  // rejects NaN. On this early return the line keeps the points it had.
  if (points.childCount() < 3 || !(vertexCount > 0.0f)) return;
  // The curve starts at the first child and heads for the third, while the second only bends it:
  // at t = 0.5 the point is a quarter of the first, half of the second and a quarter of the third.
  // A vertexCount of 4 gives five points, at t = 0, 0.25, 0.5, 0.75 and 1.
  const Vector3 a = points.GetChild(0)->position();
  const Vector3 b = points.GetChild(1)->position();
  const Vector3 c = points.GetChild(2)->position();
  std::vector<Vector3> curve;
  // Accumulated by addition, as the line was always drawn: with a step that does not add up to
  // exactly 1 the last point falls just short of C.
  for (float t = 0.0f; t <= 1.0f; t += 1.0f / vertexCount)
    curve.push_back(glm::mix(glm::mix(a, b, t), glm::mix(b, c, t), t));
  line.SetPositions(std::move(curve));
}

}  // namespace Velmo::Tools
