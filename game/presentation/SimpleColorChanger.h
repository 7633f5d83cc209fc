#pragma once
// Gives a set of renderers their own colour, emission, metalness, smoothness, texture and rim
// light through one per-object property block, so they keep sharing their material asset.
// Optionally fades the first renderer's colour towards a target set by ChangeColor.
#include <string>
#include <vector>

#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"
#include "prelude.h"

class SimpleColorChanger : public Behaviour {
 public:
  // How fast the fade closes in: this fraction of the remaining gap per second.
  static constexpr float kLerpSpeed = 7.0f;

  // Per-renderer values, indexed alike. A renderer beyond the end of a shorter list keeps the
  // value an earlier renderer left in the shared block.
  bool lerpColor = false;
  std::vector<Ref<engine::Renderer>> rend;
  std::vector<Color> color;         // "_Color"
  std::vector<Color> emission;      // "_Emission"
  std::vector<float> metallic;      // "_Metallic"
  std::vector<float> smoothness;    // "_Smoothness"
  std::vector<std::string> texture; // "_MainTex"
  std::vector<float> fresnel;       // "_Fresnel"
  std::vector<Color> fresnelColor;  // "_FresnelColor"
  engine::MaterialPropertyBlock propertyBlock;
  Color newColor = Color::White();

  void Awake() override;
  void Update() override;

  // Sets the colour the fade heads for.
  void ChangeColor(Color _color);
  // Writes one number into the block and shows it on the first renderer.
  void SetFloat(const std::string& _name, float _value);
  // Drops every override from the block and shows the bare material on the first renderer.
  void ClearData();

 private:
  void ChangeMaterialProperties();
  // Hands the block to the first renderer, when there is one.
  void ApplyToFirst();
};
