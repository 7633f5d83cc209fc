#pragma once
// The conversations with NPCs and the short speeches some enemies give before they attack. One
// speech globe on the HUD shows one line at a time over whoever says it; the line types itself
// out a character at a time, and the game screen's skip button first completes it and then
// moves on. After the last line the globe closes, the NPC or enemy is told, a quest that has
// just been completed grants its relic's bonus, and control goes back to the player.
#include <string>

#include "prelude.h"

namespace engine {
class FeedbackPlayer;
class Text;
}  // namespace engine

class DialogueSequence;
class Enemy;
class NPC;
class QuestNPC;

class DialogueSystem : public Behaviour {
 public:
  using DialogueStarted = Event<>;
  using DialogueEnded = Event<>;

  // Game time between two typed characters.
  static constexpr float kTypeInterval = 0.02f;
  static constexpr float kCloseTime = 0.1f, kOpenTime = 0.2f;
  // After a quest's closing talk the reward flies in before the hero is free again.
  static constexpr float kQuestCompletedWait = 2.0f;
  static constexpr float kEnemyWalkTime = 0.5f;
  // The least room, in HUD units, between the globe and the side of the screen.
  static constexpr float kGlobeScreenMargin = 12.0f;

  static inline DialogueSystem* instance = nullptr;

  Ref<engine::Text> dialogueText;
  // The globe's anchor on the HUD; it follows the speaker's place on screen.
  Ref<Transform> pivot;
  // The speech globe, scaled between 0 (closed) and 1 (open).
  Ref<SceneObject> globePivot;
  Ref<engine::FeedbackPlayer> startFeedback;
  Ref<engine::FeedbackPlayer> endFeedback;
  Ref<engine::FeedbackPlayer> endEnemyFeedback;
  // How far above the speaker's feet the globe floats, in world units.
  float globeHeight = 2.6f;

  // A conversation has started.
  DialogueStarted dialogueStarted;
  // A conversation is over and the hero is back in the player's hands.
  DialogueEnded dialogueEnded;

  DialogueSequence* currentDialogue = nullptr;
  Ref<NPC> currentNPC;
  Ref<Enemy> currentEnemy;
  // The quest giver of the last NPC conversation; an enemy speech leaves it as it was.
  Ref<QuestNPC> currentQuestNPC;
  Vector3 playerCurrentPosition{0.0f};
  Vector3 npcCurrentPosition{0.0f};
  int currentDialogueMessage = 0;
  int currentTextAnimationIndex = 0;
  bool animateText = false;
  bool enemyDialogue = false;
  float textAnimationTick = 0.0f;
  std::string currentText;

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void StartDialogue(NPC* _npc, DialogueSequence* _sequence, Vector3 _playerPos, Vector3 _npcPos, QuestNPC* _qnpc);
  void StartEnemyDialogue(Enemy* _enemy, DialogueSequence* _sequence, Transform* _playerSpot, Vector3 _enemyPos,
                          engine::FeedbackPlayer* _startEnemyFeel);
  // Completes the line being typed, or moves on to the next one.
  void Skip();
  void EndDialogue(bool _enemy);

  // A conversation is on screen (from its start until its last line is skipped).
  bool Talking() const { return talking_; }
  // The world point the globe stands over for the current line.
  Vector3 SpeakerPosition() const { return speakerPosition_; }

 private:
  void NewMessage();
  void GiveAttributes();
  void ScaleGlobe(float to, float duration, Ease ease);
  void PlaceGlobe();
  float KeepGlobeOnScreen(float speakerX, const Transform& anchor) const;
  void ShowSkipButton(bool on);

  bool talking_ = false;
  Vector3 speakerPosition_{0.0f};
};
