/*
 * Turns contacts of the hand's box into strikes. InteractionManager sets damage, knockback and
 * shape beforehand; OnTriggerEnter then passes the level to the node, asks its ItemDrawFeel
 * whether the strike takes, and raises OnHit or OnHitFail on the target.
 */
#include "player/HandWeapon.h"

#include "buildings/FarmableMaterial.h"
#include "buildings/InteractableObject.h"
#include "buildings/ItemDrawFeel.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "player/InteractionManager.h"
#include "presentation/AudioManager.h"

void HandWeapon::Awake() {
  if (!col) col = GetComponent<engine::BoxCollider>();
}

void HandWeapon::SetSize(int _index) {
  engine::BoxCollider* box = col.get();
  // A negative index must be refused before the cast, which would turn it into a huge unsigned
  // number.
  if (!box || _index < 0) return;
  const auto i = static_cast<size_t>(_index);
  // Centre and size are checked separately, so a shape listed in just one of them changes that
  // half and keeps the other.
  if (i < center.size()) box->center = center[i];
  if (i < size.size()) box->size = size[i];
}

void HandWeapon::OnTriggerEnter(engine::Collider& other) {
  if (spell) return;
  InteractionManager* interactions = interactionManager.get();

  if (InteractableObject* target = other.GetComponent<InteractableObject>()) {
    // Nodes count tool levels in whole numbers.
    const int level = static_cast<int>(damage);
    // Written before the hit events below, so their listeners find the node already holding this
    // strike's level.
    if (FarmableMaterial* node = target->farmableMaterial.get()) node->damage = level;
    ItemDrawFeel* draw = target->itemDrawFeel.get();
    // A tool level the node has no yield for is no strike at all: nothing shows, nothing fails.
    if (draw && draw->HasLevel(level)) {
      // A result of zero or less is a failed strike: the tool bounces and the fail sound plays.
      if (draw->CheckFail(level) <= 0) {
        target->OnHitFail.Invoke();
        if (interactions) interactions->CutFailAnimation();
        if (AudioManager::instance) AudioManager::instance->PlayFailSound();
      } else {
        target->OnHit.Invoke();
      }
    }
  }

  // Outside the target check, so during an attack the sword sounds on any contact, interactable or
  // not.
  if (interactions && interactions->currentInteraction == InteractionManager::InteractionType::attack &&
      AudioManager::instance)
    AudioManager::instance->PlaySwordSound();
}

REFLECT_TYPE(HandWeapon, Behaviour) {
  t.field("interactionManager", &HandWeapon::interactionManager);
  t.field("col", &HandWeapon::col);
  t.field("size", &HandWeapon::size);
  t.field("center", &HandWeapon::center);
  t.field("damage", &HandWeapon::damage);
  t.field("knockback", &HandWeapon::knockback);
  t.field("spell", &HandWeapon::spell);
  t.method("SetSize", &HandWeapon::SetSize);
}
