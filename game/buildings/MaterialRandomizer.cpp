/*
 * Turns the object at random about Y and scales it at random, with one width for x and z so its
 * footprint keeps its proportions.
 */
#include "buildings/MaterialRandomizer.h"

#include "engine/reflect/Reflect.h"

void MaterialRandomizer::Randomize() {
  transform().setLocalEulerAngles(Vector3(0.0f, Random::Range(0.0f, 360.0f), 0.0f));
  const float width = Random::Range(kMinWidth, kMaxWidth);
  const float height = Random::Range(kMinHeight, kMaxHeight);
  transform().setLocalScale(Vector3(width, height, width));
}

REFLECT_TYPE(MaterialRandomizer, Behaviour) { t.method("Randomize", &MaterialRandomizer::Randomize); }
