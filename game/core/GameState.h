#pragma once
// The in-game HUD. While a conversation runs the material list steps aside and the first button
// (the dialogue's skip button) carries the conversation on.
#include "core/State.h"

class DialogueSystem;

class GameState : public State {
 public:
  // The HUD material list.
  Ref<SceneObject> miniDisplay;

  void OnEnable() override;
  void OnDisable() override;
  void AnimateOut() override;

  // Follows the dialogue system's conversations; the scene loader calls it once the world is in.
  void Init();
  void SetDialogueSkipButton(bool _on);
  void SkipDialogue();

  void DialogueStart();
  void DialogueEnd();

 private:
  Routine SubscribeAfterPhysicsStep();
  // Subscribing twice, from enabling and from Init, still listens once: one conversation end
  // then needs one removal, and a hidden screen never hears a conversation.
  void Subscribe();
  void Unsubscribe();

  Ref<DialogueSystem> subscribed_;
};
