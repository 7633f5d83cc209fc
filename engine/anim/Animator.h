#pragma once
// Plays an AnimatorController on its object: keeps the parameter values, runs each layer's state
// machine and raises the clip events, which call the reflected method of that name on every
// enabled component of the object. The AnimatorSystem advances every enabled animator once a
// frame, after Update, routines and delayed calls.
//
// Scene data: {"type": "Animator", "controller": "controllers/Hero", "speed": 1}
//
// Names that the controller does not know are reported once as a warning and otherwise ignored,
// so a scene with a stale parameter name keeps running.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

namespace engine {

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 1 };

class Animator : public Component {
 public:
  AnimatorController* controller = nullptr;
  float speed = 1.0f;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  // ---- parameters ----
  // A trigger stays set until a transition that tests it fires, or until it is reset.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name);
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name);
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name);

  // ---- states ----
  // Switches at once to `stateName` at `normalizedTime` (a layer of -1: the first layer that has
  // such a state). Events at that exact time are raised on the next evaluation.
  void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0.0f);
  int layerCount();
  int GetLayerIndex(const std::string& layerName);
  float GetLayerWeight(int layer);
  void SetLayerWeight(int layer, float weight);
  std::string GetCurrentStateName(int layer);
  bool IsInState(int layer, const std::string& stateName);
  // The state the layer is in (its clip's length, loop flag and frame rate), or null.
  const AnimatorState* GetCurrentState(int layer);
  // Passes through the current state: 0.5 half way through the first pass, 2.25 a quarter into
  // the third pass of a looping clip. A state without a clip counts as one second long.
  float GetNormalizedTime(int layer);
  // Whether the layer's state plays a clip right now: false for a state without a clip and for
  // a non-looping clip that has reached its end.
  bool IsPlayingClip(int layer);
  // The playing clip's name; empty whenever IsPlayingClip is false.
  std::string GetCurrentClipName(int layer);

  // Advances every layer by `dt` seconds of game time (before the animator's and the states'
  // speeds). The AnimatorSystem calls this once a frame.
  void Evaluate(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct ParameterValue {
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };
  struct LayerPlayback {
    int state = -1;
    double time = 0.0;  // seconds into the state, not wrapped at the end of a loop
    float weight = 1.0f;
    bool entryEventsDue = false;
    uint32_t epoch = 0;  // new on every state change, so events stop when a receiver switches
    // What each curve of `curvesState` moves (indices into animated_), looked up once per
    // state the layer enters rather than once per curve and frame.
    int curvesState = -1;
    std::vector<int> curveTargets;
  };

  bool Bind();  // (re)builds the playback for the current controller; false without one
  void ResetStates();
  int Parameter(const std::string& name, AnimatorParameterType type, const char* use);
  LayerPlayback* Layer(int layer, const char* use);
  void Enter(size_t layer, int state, double time);

  // What evaluation may do after a clip event ran: go on, leave this layer (its state was
  // switched), or leave the animator (destroyed, switched off, controller swapped).
  enum class Flow { Continue, NextLayer, Stop };
  Flow StepLayer(size_t layer, float dt);
  Flow RaiseEntryEvents(size_t layer);
  Flow Advance(size_t layer, double seconds);
  Flow TryTransitions(size_t layer, double before, double after);
  bool TransitionReady(const AnimatorTransition& tr, const AnimatorState& state, double before, double after) const;
  bool ConditionHolds(const AnimatorCondition& c) const;
  void ConsumeTriggers(const AnimatorTransition& tr);
  Flow Raise(size_t layer, uint32_t epoch, const AnimatorClipEvent& e);
  void Warn(const std::string& key, const std::string& message);

  // A transform property some clip moves, with the value it goes back to when none does.
  struct AnimatedProperty {
    Ref<SceneObject> object;
    Transform* transform = nullptr;  // the object's, kept to spare a read per write; use while `object` lives
    AnimatorCurveProperty property = AnimatorCurveProperty::LocalEulerAngles;
    Vector3 rest{0.0f};
    bool touched = false;  // written this evaluation
    bool moved = false;    // away from rest
  };
  void ApplyCurves();
  const std::vector<int>& CurveTargets(size_t layer, const AnimatorState& s);
  int AnimatedIndex(const AnimatorCurve& curve);
  int FindParameter(const std::string& name);

  const AnimatorController* bound_ = nullptr;
  std::vector<AnimatedProperty> animated_;
  std::unordered_map<const AnimatorCurve*, int> curveTargets_;  // -1: the path finds nothing
  std::vector<ParameterValue> values_;
  std::vector<LayerPlayback> layers_;
  uint32_t epochs_ = 0;
  // The parameter last looked up: scripts set the same one (a walk speed) step after step.
  std::string lastParameter_;
  int lastParameterIndex_ = -1;
};

}  // namespace engine
