#include "core/GameState.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "world/DialogueSystem.h"

// The dialogue system may wake after this screen in the same scene, so it is looked up once
// the physics step's time has passed rather than now.
void GameState::OnEnable() { StartRoutine(SubscribeAfterPhysicsStep()); }

void GameState::OnDisable() { Unsubscribe(); }

Routine GameState::SubscribeAfterPhysicsStep() {
  co_await Wait(Time::fixedDeltaTime);
  // Routines outlive disabling the component alone; a disabled screen stays deaf.
  if (enabled()) Subscribe();
}

void GameState::Init() { Subscribe(); }

void GameState::Subscribe() {
  DialogueSystem* dialogues = DialogueSystem::instance;
  if (!dialogues || subscribed_.get() == dialogues) return;
  Unsubscribe();
  dialogues->dialogueStarted.Add(this, &GameState::DialogueStart);
  dialogues->dialogueEnded.Add(this, &GameState::DialogueEnd);
  subscribed_ = Ref<DialogueSystem>(dialogues);
}

void GameState::Unsubscribe() {
  if (DialogueSystem* dialogues = subscribed_.get()) {
    dialogues->dialogueStarted.Remove(this, &GameState::DialogueStart);
    dialogues->dialogueEnded.Remove(this, &GameState::DialogueEnd);
  }
  subscribed_.reset();
}

void GameState::AnimateOut() {
  animOutTime = kAnimOutTime;
  State::AnimateOut();
}

void GameState::SetDialogueSkipButton(bool _on) {
  if (!btns.empty() && btns.front()) btns.front()->sceneObject().SetActive(_on);
}

void GameState::SkipDialogue() {
  if (DialogueSystem::instance) DialogueSystem::instance->Skip();
}

void GameState::DialogueStart() {
  if (miniDisplay) miniDisplay->SetActive(false);
}

void GameState::DialogueEnd() {
  if (miniDisplay) miniDisplay->SetActive(true);
}

REFLECT_TYPE(GameState, State) {
  t.field("miniDisplay", &GameState::miniDisplay);
  t.method("Init", &GameState::Init);
  t.method("SetDialogueSkipButton", &GameState::SetDialogueSkipButton);
  t.method("SkipDialogue", &GameState::SkipDialogue);
  t.method("DialogueStart", &GameState::DialogueStart);
  t.method("DialogueEnd", &GameState::DialogueEnd);
}
