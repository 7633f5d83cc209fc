#include "buildings/ItemDrawFeel.h"

#include <string>

#include "buildings/ParticleFeelManager.h"
#include "core/GameMaterial.h"
#include "core/LevelManager.h"
#include "core/MaterialManager.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Sprite.h"
#include "presentation/RwrdTxtScript.h"

namespace {

// With the developer's cheat tools every burst is this big (upper bound exclusive).
constexpr int kCheatBurstMin = 6;
constexpr int kCheatBurstMaxExclusive = 8;

bool CheatTools() { return LevelManager::instance && LevelManager::instance->cheatTools; }

}  // namespace

bool ItemDrawFeel::HasLevel(int _damage) const {
  return _damage == 0 || (_damage >= 1 && static_cast<size_t>(_damage) <= range.size());
}

int ItemDrawFeel::CheckFail(int _damage) {
  if (_damage == 0) return 1;
  // No entry for this tool level: nothing is drawn (the hand makes no strike of it).
  if (!HasLevel(_damage)) return 0;
  length = DrawFromRange(range[static_cast<size_t>(_damage - 1)]);
  return length;
}

void ItemDrawFeel::InstanceOne() {
  if (CheatTools()) length = Random::Range(kCheatBurstMin, kCheatBurstMaxExclusive);
  if (length <= 0) return;
  ParticleFeelManager* particles = ParticleFeelManager::instance;
  if (!particles) return;
  const Vector3 start = transform().position() + Vector3(0.0f, yOffset, 0.0f);
  for (int i = 0; i < length; ++i) particles->ToPlayer(start, material);
}

void ItemDrawFeel::FarmOne() {
  if (MaterialManager::instance) MaterialManager::instance->Modify(material, length);
  // Every text busy: the material is added all the same, only the "+N" is not shown.
  if (RwrdTxtScript* text = FreeRewardText())
    text->AnimateIn("+" + std::to_string(length), material ? material->sprite : nullptr);
}

void ItemDrawFeel::TextFailed() {
  if (RwrdTxtScript* text = FreeRewardText()) text->FailIn(toolNeeded);
}

RwrdTxtScript* ItemDrawFeel::FreeRewardText() const {
  for (const Ref<RwrdTxtScript>& text : rewardText)
    if (text && !text->IsAnimating()) return text.get();
  return nullptr;
}

REFLECT_TYPE(ItemDrawFeel, Behaviour) {
  t.field("material", &ItemDrawFeel::material);
  t.field("toolNeeded", &ItemDrawFeel::toolNeeded);
  t.field("yOffset", &ItemDrawFeel::yOffset);
  t.field("range", &ItemDrawFeel::range);
  t.field("rewardText", &ItemDrawFeel::rewardText);
  t.method("InstanceOne", &ItemDrawFeel::InstanceOne);
  t.method("FarmOne", &ItemDrawFeel::FarmOne);
  t.method("TextFailed", &ItemDrawFeel::TextFailed);
}
