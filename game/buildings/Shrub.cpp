#include "buildings/Shrub.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"

// No tag test: the hero, an enemy or a projectile all brush the bush.
void Shrub::OnTriggerEnter(engine::Collider&) {
  if (feedbacks) feedbacks->PlayFeedbacks();
}

REFLECT_TYPE(Shrub, Behaviour) { t.field("feedbacks", &Shrub::feedbacks); }
