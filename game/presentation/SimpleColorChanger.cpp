/*
 * Writes per-renderer values into one shared property block and hands that block to the renderers.
 * Awake walks the whole list once; after that, Update, SetFloat and ClearData change the block and
 * pass it to the first renderer only. The block keeps its contents between calls, so a value set
 * once goes along with each later hand-over until it is overwritten or cleared.
 */
#include "presentation/SimpleColorChanger.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"

namespace {

template <class T>
const T* At(const std::vector<T>& list, size_t i) {
  // Null past the end of a list tells the caller to leave that property of the block as it is.
  return i < list.size() ? &list[i] : nullptr;
}

}  // namespace

void SimpleColorChanger::Awake() {
  ChangeMaterialProperties();
  // Start the fade at rest: nothing moves until a target colour is given.
  if (lerpColor && !color.empty()) newColor = color[0];
}

void SimpleColorChanger::ChangeMaterialProperties() {
  // One block for all renderers, never cleared in between: that is what lets a one-element
  // list colour every renderer alike.
  for (size_t i = 0; i < rend.size(); ++i) {
    // With one colour and two emissions, the second renderer gets the first one's colour and its
    // own emission.
    if (auto* c = At(color, i)) propertyBlock.SetColor("_Color", *c);
    if (auto* e = At(emission, i)) propertyBlock.SetColor("_Emission", *e);
    if (auto* m = At(metallic, i)) propertyBlock.SetFloat("_Metallic", *m);
    if (auto* s = At(smoothness, i)) propertyBlock.SetFloat("_Smoothness", *s);
    if (auto* t = At(texture, i)) propertyBlock.SetTexture("_MainTex", *t);
    if (auto* f = At(fresnel, i)) propertyBlock.SetFloat("_Fresnel", *f);
    if (auto* fc = At(fresnelColor, i)) propertyBlock.SetColor("_FresnelColor", *fc);
    // An empty slot in the list (a renderer since destroyed) is passed over.
    if (engine::Renderer* r = rend[i].get()) r->SetPropertyBlock(propertyBlock);
  }
}

void SimpleColorChanger::Update() {
  if (!lerpColor || color.empty()) return;
  // Each frame covers a share of the gap that is left, so the fade slows as it nears the target.
  // In a 0.02 s frame the share is 0.14: a channel going from 1 to 0 drops to 0.86, then to about
  // 0.74. The progress is kept in color[0] itself, so the authored value is overwritten.
  color[0] = Color::Lerp(color[0], newColor, kLerpSpeed * Time::deltaTime);
  propertyBlock.SetColor("_Color", color[0]);
  ApplyToFirst();
}

// Takes effect through Update, so it shows only while lerpColor is set and `color` has an entry.
void SimpleColorChanger::ChangeColor(Color _color) { newColor = _color; }

void SimpleColorChanger::SetFloat(const std::string& _name, float _value) {
  propertyBlock.SetFloat(_name, _value);
  ApplyToFirst();
}

void SimpleColorChanger::ClearData() {
  propertyBlock.Clear();
  // While the fade is on, the next Update writes "_Color" into the emptied block again.
  ApplyToFirst();
}

void SimpleColorChanger::ApplyToFirst() {
  if (rend.empty()) return;
  if (engine::Renderer* r = rend[0].get()) r->SetPropertyBlock(propertyBlock);
}

REFLECT_TYPE(SimpleColorChanger, engine::Behaviour) {
  t.field("lerpColor", &SimpleColorChanger::lerpColor);
  t.field("rend", &SimpleColorChanger::rend);
  t.field("color", &SimpleColorChanger::color);
  t.field("emission", &SimpleColorChanger::emission);
  t.field("metallic", &SimpleColorChanger::metallic);
  t.field("smoothness", &SimpleColorChanger::smoothness);
  t.field("texture", &SimpleColorChanger::texture);
  t.field("fresnel", &SimpleColorChanger::fresnel);
  t.field("fresnelColor", &SimpleColorChanger::fresnelColor);
  t.field("newColor", &SimpleColorChanger::newColor);
  t.method("ClearData", &SimpleColorChanger::ClearData);
}
