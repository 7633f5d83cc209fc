#pragma once
// A bush that shakes (its authored effect) whenever anything brushes through its trigger volume.
#include "prelude.h"

namespace engine {
class FeedbackPlayer;
}

class Shrub : public Behaviour {
 public:
  Ref<engine::FeedbackPlayer> feedbacks;

  void OnTriggerEnter(engine::Collider& other) override;
};
