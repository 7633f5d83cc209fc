/*
 * Carries one conversation at a time from its first line to the return of control. The two start
 * methods record the speakers and the sequence, then call NewMessage, which shuts the globe, moves
 * it over the speaker, opens it and lets Update type the text. Skip completes a line or raises the
 * index, and an index past the last line leads to EndDialogue. enemyDialogue decides who is told
 * at the end, and talking_ makes Skip ignore taps outside a conversation.
 */
#include "world/DialogueSystem.h"

#include <algorithm>

#include "core/LevelManager.h"
#include "core/StateManager.h"
#include "enemies/Enemy.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/core/TransformTweens.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/run/TweenRunner.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "player/AttributeManager.h"
#include "player/MovementController.h"
#include "world/DialogueSequence.h"
#include "world/NPC.h"
#include "world/QuestNPC.h"
#include "world/Relic.h"

namespace {

void Play(engine::FeedbackPlayer* feel) {
  if (feel) feel->PlayFeedbacks();
}

}  // namespace

void DialogueSystem::Awake() { instance = this; }

void DialogueSystem::OnDestroy() {
  // Cleared only if it still points here, so a system that has since taken over in Awake stays
  // registered.
  if (instance == this) instance = nullptr;
}

void DialogueSystem::Start() {
  if (globePivot) globePivot->transform().setLocalScale(Vector3(0.0f));
}

void DialogueSystem::StartDialogue(NPC* _npc, DialogueSequence* _sequence, Vector3 _playerPos, Vector3 _npcPos,
                                   QuestNPC* _qnpc) {
  currentNPC = _npc ? Ref<NPC>(*_npc) : Ref<NPC>();
  enemyDialogue = false;
  currentQuestNPC = _qnpc ? Ref<QuestNPC>(*_qnpc) : Ref<QuestNPC>();
  playerCurrentPosition = _playerPos;
  npcCurrentPosition = _npcPos;
  currentDialogue = _sequence;
  currentDialogueMessage = 0;
  // Must come before NewMessage: a null or empty sequence ends right there and clears the flag,
  // and setting it afterwards would leave a finished conversation marked as running.
  talking_ = true;
  NewMessage();
  Play(startFeedback.get());
  // A conversation without lines has already ended; its button would be left with nothing to skip.
  if (talking_) ShowSkipButton(true);
  if (_npc) _npc->DialogueStarted();
  dialogueStarted.Invoke();
}

void DialogueSystem::StartEnemyDialogue(Enemy* _enemy, DialogueSequence* _sequence, Transform* _playerSpot,
                                        Vector3 _enemyPos, engine::FeedbackPlayer* _startEnemyFeel) {
  // Set ahead of NewMessage, which passes it to EndDialogue when there are no lines, so that the
  // enemy and not an NPC is told.
  enemyDialogue = true;
  if (MovementController* hero = MovementController::instance)
    hero->MovePlayerToDestination(_playerSpot, true, kEnemyWalkTime);
  currentEnemy = _enemy ? Ref<Enemy>(*_enemy) : Ref<Enemy>();
  playerCurrentPosition = _playerSpot ? _playerSpot->position() : Vector3(0.0f);
  npcCurrentPosition = _enemyPos;
  currentDialogue = _sequence;
  currentDialogueMessage = 0;
  talking_ = true;
  NewMessage();
  Play(_startEnemyFeel);
  if (talking_) ShowSkipButton(true);
  dialogueStarted.Invoke();
}

void DialogueSystem::NewMessage() {
  // A null sequence counts as having no lines. With two lines, indexes 0 and 1 are shown, and the
  // skip that raises the index to 2 ends the conversation.
  const int lines = currentDialogue ? static_cast<int>(currentDialogue->messages.size()) : 0;
  if (currentDialogueMessage >= lines) {
    EndDialogue(enemyDialogue);
    return;
  }
  const Message& line = currentDialogue->messages[static_cast<size_t>(currentDialogueMessage)];
  currentTextAnimationIndex = 0;
  // Typing pauses until the globe has reopened; otherwise Update would write the new line into the
  // globe while it is still closing over the previous speaker.
  animateText = false;
  if (dialogueText) dialogueText->text.clear();
  currentText = line.message;
  const Vector3 speaker = line.SpokenByNpc() ? npcCurrentPosition : playerCurrentPosition;
  // The globe shuts, jumps over the next speaker and opens again; only then does the line type.
  if (globePivot) world().tweens().Kill(globePivot->instanceId());
  Ref<DialogueSystem> self(*this);
  // Without a globe, plain timers take the same 0.1 and 0.2 seconds, so the typing starts at the
  // same moment either way.
  engine::Tween closing = globePivot ? engine::TweenLocalScale(*globePivot, Vector3(0.0f), kCloseTime)
                             : world().tweens().Timer(kCloseTime, {});
  closing.SetEase(Ease::InBack).OnComplete([self, speaker] {
    if (!self) return;
    // Changed only once the globe is shut, since LateUpdate places it by this point every frame
    // and would otherwise drag the open globe across to the next speaker.
    self->speakerPosition_ = speaker;
    self->PlaceGlobe();
    auto opened = [self] {
      if (self) self->animateText = true;
    };
    if (self->globePivot)
      engine::TweenLocalScale(*self->globePivot, Vector3(1.0f), kOpenTime).SetEase(Ease::OutBack).OnComplete(opened);
    else
      self->world().tweens().Timer(kOpenTime, opened);
  });
}

void DialogueSystem::Update() {
  // Types at most one character a frame, with the tick holding the pace. For "Hi", the first pass
  // adds H and moves the index to 1; the second adds i, finds no further index and stops the
  // typing.
  if (!animateText || !(textAnimationTick < Time::time)) return;
  const int length = static_cast<int>(currentText.size());
  if (dialogueText && currentTextAnimationIndex < length)
    dialogueText->text += currentText[static_cast<size_t>(currentTextAnimationIndex)];
  if (currentTextAnimationIndex < length - 1) {
    ++currentTextAnimationIndex;
  } else {
    // Also repairs a line completed by a tap before the globe had opened: the opening callback
    // turns typing on again, the last character is added a second time, and this assignment puts
    // the exact text back within the same frame.
    if (dialogueText) dialogueText->text = currentText;
    animateText = false;
  }
  textAnimationTick = Time::time + kTypeInterval;
}

void DialogueSystem::LateUpdate() { PlaceGlobe(); }

void DialogueSystem::Skip() {
  // A tap that lands after the last line has closed the conversation has nothing to move on.
  if (!talking_) return;
  // For "Hello" last is 4: a tap at index 2 jumps to 4 and shows the whole line, and the next tap
  // moves on. An empty line gives -1, so the first tap already moves on.
  const int last = static_cast<int>(currentText.size()) - 1;
  if (currentTextAnimationIndex >= last) {
    ++currentDialogueMessage;
    NewMessage();
    return;
  }
  currentTextAnimationIndex = last;
  if (dialogueText) dialogueText->text = currentText;
  animateText = false;
}

void DialogueSystem::EndDialogue(bool _enemy) {
  // Cleared at once, because a start method whose sequence was empty checks it right after
  // NewMessage to decide on the skip button.
  talking_ = false;
  animateText = false;
  ScaleGlobe(0.0f, kCloseTime, Ease::InBack);
  currentDialogueMessage = 0;
  ShowSkipButton(false);
  if (_enemy) {
    if (currentEnemy) currentEnemy->Chase(true, false);
    Play(endEnemyFeedback.get());
  } else {
    if (currentNPC) currentNPC->DialogueEnded();
    GiveAttributes();
  }
  const bool questJustDone = currentQuestNPC && currentQuestNPC->questCompleted;
  Ref<DialogueSystem> self(*this);
  // Even a zero wait goes through the timer, so both cases share one ending. Control is handed
  // back before dialogueEnded fires, so its listeners run after that.
  world().tweens().Timer(questJustDone ? kQuestCompletedWait : 0.0f, [self] {
    if (!self) return;
    Play(self->endFeedback.get());
    if (LevelManager::instance) LevelManager::instance->EnablePlayerControl();
    self->dialogueEnded.Invoke();
  });
  enemyDialogue = false;
}

void DialogueSystem::GiveAttributes() {
  QuestNPC* quest = currentQuestNPC.get();
  // Passing this test guarantees a quest with a reward, and only then is the relic read below.
  if (!quest || !quest->HasReward() || !quest->questCompleted) return;
  const Relic* reward = quest->GetReward();
  Log::Info(std::string("Attribute Upgraded: ") + engine::EnumName(reward->attribute));
  AttributeManager* attributes = LevelManager::instance ? LevelManager::instance->attributeManager.get() : nullptr;
  if (!attributes) return;
  const float value = reward->attributeValue;
  switch (reward->attribute) {
    case Attributes::None: break;
    case Attributes::BaseHP: attributes->UpgradeBaseHP(value); break;
    case Attributes::BaseDamage: attributes->UpgradeDamageAttribute(value); break;
    case Attributes::FootSpeed: attributes->UpgradeSpeed(value); break;
    case Attributes::DamageToEnemies: attributes->UpgradeDamageToEnemies(value); break;
    case Attributes::DamageToBosses: attributes->UpgradeDamageToBosses(value); break;
  }
}

void DialogueSystem::ScaleGlobe(float to, float duration, Ease ease) {
  if (!globePivot) return;
  // Drops a scale tween still running on the globe, so that an opening and a closing do not pull
  // at the same scale.
  world().tweens().Kill(globePivot->instanceId());
  engine::TweenLocalScale(*globePivot, Vector3(to), duration).SetEase(ease);
}

// The globe lives on the HUD, so it is drawn the same size wherever the camera stands; each
// frame it is put over the speaker's head as the camera sees it.
void DialogueSystem::PlaceGlobe() {
  Transform* anchor = pivot.get();
  const engine::Camera* camera = engine::Camera::main();
  if (!anchor || !camera) return;
  const Vector3 screen = camera->WorldToScreenPoint(speakerPosition_ + Vector3(0.0f, globeHeight, 0.0f));
  anchor->setPosition(Vector3(KeepGlobeOnScreen(screen.x, *anchor), screen.y, 0.0f));
}

// Over a speaker near the side of the screen the globe would hang half off it, its line cut;
// it slides in until it is whole, as near over him as it can be.
float DialogueSystem::KeepGlobeOnScreen(float speakerX, const Transform& anchor) const {
  engine::RectTransform* globe = globePivot ? engine::RectTransform::Of(&globePivot->transform()) : nullptr;
  if (!globe) return speakerX;
  // The HUD's scale only: the globe's own scale is its opening and closing.
  const float scale = anchor.lossyScale().x;
  // The rect is measured from the globe's pivot, so its left edge is normally negative. With edges
  // at -150 and 150, scale 2 and a screen 1080 wide, the margin is 24 and the allowed range 324 to
  // 756: a speaker at 100 puts the globe at 324, one at 540 leaves it there.
  const engine::Rect r = globe->rect();
  const float margin = kGlobeScreenMargin * scale;
  const float lowest = -r.x * scale + margin;
  const float highest = static_cast<float>(engine::Screen::width) - r.xMax() * scale - margin;
  // A globe too wide for the screen turns the limits round, and std::clamp requires them in order.
  // Edges at -300 and 300 in the same example give 624 and 456, so the globe is centred at 540.
  if (lowest > highest) return 0.5f * (lowest + highest);
  return std::clamp(speakerX, lowest, highest);
}

void DialogueSystem::ShowSkipButton(bool on) {
  if (StateManager::instance) StateManager::instance->SetDialogueSkipButton(on);
}

ENGINE_STATIC_RESET(DialogueSystem) { DialogueSystem::instance = nullptr; }

// The strings are the names these members are looked up by, so renaming a member in C++ should
// leave its string alone.
REFLECT_TYPE(DialogueSystem, Behaviour) {
  using M = DialogueSystem;
  t.field("dialogueText", &M::dialogueText);
  t.field("pivot", &M::pivot);
  t.field("globePivot", &M::globePivot);
  t.field("startFeedback", &M::startFeedback);
  t.field("endFeedback", &M::endFeedback);
  t.field("endEnemyFeedback", &M::endEnemyFeedback);
  t.field("globeHeight", &M::globeHeight);
  t.field("currentDialogueMessage", &M::currentDialogueMessage);
  t.field("currentTextAnimationIndex", &M::currentTextAnimationIndex);
  t.field("animateText", &M::animateText);
  t.field("enemyDialogue", &M::enemyDialogue);
  t.field("currentText", &M::currentText);
  t.method("Skip", &M::Skip);
  t.staticField("instance", &M::instance);
}
