/*
 * Turns what stands in front of the hero into an action. Each frame Update calls Probe, which
 * finds the first collider in the box and compares its interaction with the one last applied; on a
 * change it raises OnInteractionChanged and calls Apply. Apply drives the animator, the hand's
 * tool and the hit volume together. currentInteraction is what is seen and previousInteraction
 * what is in force, and the two may differ while the hero is out of control.
 */
#include "player/InteractionManager.h"

#include "buildings/InteractableObject.h"
#include "core/LevelManager.h"
#include "engine/anim/Animator.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Reflect.h"
#include "player/AttributeManager.h"
#include "player/HandObjectManager.h"
#include "player/HandWeapon.h"
#include "player/MovementController.h"

namespace {

constexpr const char* kToolTag = "PlayerTool";
constexpr const char* kWeaponTag = "PlayerWeapon";

// Null while there is no level hub or the hub has no attributes; Apply then falls back to zero
// damage and knockback.
AttributeManager* HeroAttributes() {
  LevelManager* hub = LevelManager::instance;
  return hub && hub->attributeManager ? hub->attributeManager.get() : nullptr;
}

}  // namespace

void InteractionManager::Start() {
  if (!anim) anim = GetComponentInChildren<engine::Animator>();
}

void InteractionManager::Update() {
  // Out of control (knocked back, walked by a script, dead) the hand is emptied every frame and
  // counts as applied `none`; what is in front of the hero is still tracked, so when control
  // comes back in front of the same tree or enemy its interaction is applied again.
  MovementController* hero = movementController.get();
  // A hero without a movement controller counts as in control.
  const bool inControl = !hero || hero->active;
  if (!inControl) {
    // Calls Apply directly, so OnInteractionChanged is not raised for this forced `none`.
    Apply(InteractionType::none);
    previousInteraction = InteractionType::none;
  }
  Probe(inControl);
}

void InteractionManager::Probe(bool apply) {
  Transform& me = transform();
  // The offset in front turns with the hero, while the height is added along the world's up axis.
  // At the origin facing +z, offsetZ 1 and offsetY 0.5 put the centre at (0, 0.5, 1).
  const Vector3 centre = me.position() + me.forward() * offsetZ + Vector3(0.0f, offsetY, 0.0f);
  // The query takes half extents, hence the halved size: a box of 1 by 1 by 1 is passed as 0.5
  // each way.
  const std::vector<engine::Collider*> found = engine::Physics::OverlapBox(centre, size * 0.5f, me.rotation(), layerMask);

  if (found.empty()) {
    currentInteraction = InteractionType::none;
    // Forgotten so that the same collider is looked up afresh when it comes back into the box.
    previousColl.reset();
  } else if (engine::Collider* first = found.front(); previousColl.get() != first) {
    // The first collider decides; there is no priority between cutting, mining and fighting.
    const InteractableObject* target = first->GetComponent<InteractableObject>();
    // Logged when the first collider changes, not every frame, because previousColl remembers it
    // below.
    if (!target) Log::Warning("InteractionManager: '" + first->name() + "' is in front of the hero without an InteractableObject");
    currentInteraction = target ? target->interaction : InteractionType::none;
    previousColl = first;
  }

  if (!apply || currentInteraction == previousInteraction) return;
  // Updated before the event and Apply, so the change counts as handled whatever the listeners do.
  previousInteraction = currentInteraction;
  OnInteractionChanged.Invoke(currentInteraction);
  Apply(currentInteraction);
}

// Levels count from 0 and damage from 1: level 0 gives 1, level 2 gives 3, and without a tool
// holder it is 1.
float InteractionManager::ToolDamage(int toolIndex) const {
  const HandObjectManager* hands = handObjectManager.get();
  return static_cast<float>((hands ? hands->Level(toolIndex) : 0) + 1);
}

void InteractionManager::Apply(InteractionType interaction) {
  engine::Animator* a = anim.get();
  HandObjectManager* hands = handObjectManager.get();
  HandWeapon* weapon = handWeapon.get();

  // Each swing bool is raised by its own interaction and only `none` lowers them.
  const char* tool = "";
  int shape = HandWeapon::kToolShape;
  switch (interaction) {
    case InteractionType::none:
      if (a) {
        a->SetBool("cutting", false);
        a->SetBool("attacking", false);
      }
      break;
    case InteractionType::cut:
    // Cutting and mining share one animator bool; they differ in the tool shown and in whose level
    // sets the damage.
    case InteractionType::mine: {
      const bool cutting = interaction == InteractionType::cut;
      if (a) a->SetBool("cutting", true);
      tool = cutting ? "axe" : "pickaxe";
      if (weapon) weapon->damage = ToolDamage(cutting ? HandObjectManager::kAxeIndex : HandObjectManager::kPickaxeIndex);
      break;
    }
    case InteractionType::attack:
      if (a) a->SetBool("attacking", true);
      tool = "sword";
      shape = HandWeapon::kSwordShape;
      // The sword's damage comes from the hero's attributes, not from the tool's level as with axe
      // and pickaxe.
      if (weapon) {
        AttributeManager* attributes = HeroAttributes();
        weapon->damage = attributes ? attributes->GetCurrentSwordDamage() : 0.0f;
        weapon->knockback = attributes ? attributes->GetCurrentKnockback() : 0.0f;
      }
      break;
  }

  if (hands) hands->SetActiveObject(tool);
  if (!weapon) return;
  weapon->SetSize(shape);
  // `none` keeps the last tag, since the volume may stay open until the current swing ends.
  if (interaction != InteractionType::none) weapon->sceneObject().setTag(interaction == InteractionType::attack ? kWeaponTag : kToolTag);
}

void InteractionManager::CutFailAnimation() {
  if (anim) anim->SetTrigger("fail");
}

REFLECT_ENUM(InteractionManager::InteractionType, {"none", 0}, {"cut", 1}, {"mine", 2}, {"attack", 3});

REFLECT_TYPE(InteractionManager, Behaviour) {
  using M = InteractionManager;
  t.field("currentInteraction", &M::currentInteraction);
  t.field("size", &M::size);
  t.field("offsetY", &M::offsetY);
  t.field("offsetZ", &M::offsetZ);
  t.field("layerMask", &M::layerMask);
  t.field("handWeapon", &M::handWeapon);
  t.field("handObjectManager", &M::handObjectManager);
  t.field("movementController", &M::movementController);
  t.field("previousInteraction", &M::previousInteraction);
  t.field("anim", &M::anim);
  t.method("CutFailAnimation", &M::CutFailAnimation);
}
