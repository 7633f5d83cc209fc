#pragma once
// An animator controller: the parameters an animator keeps, and per layer a state machine whose
// states play a clip (length, loop, speed, events at clip times) and whose transitions fire on
// parameter conditions and exit times. Loaded from assets/controllers/<Name>.json:
//
//   {"type": "AnimatorController",
//    "parameters": [{"name": "cutting", "type": "Bool", "default": false}],
//    "layers": [{"name": "Base", "weight": 1, "defaultState": "Idle",
//      "states": [{"name": "Idle", "clip": {"name": "idle", "length": 1, "loop": true}},
//                 {"name": "Swing", "clip": {"name": "swing", "length": 0.6, "loop": true},
//                  "speedParameter": "swingSpeed",
//                  "events": [{"time": 0.2, "function": "SetColliderActive", "arg": 1}]}],
//                  (a clip may also move parts of the object: "curves": [{"path": "Model/Arm",
//                   "property": "localEulerAngles", "keys": [{"time": 0, "value": [0, 0, 0]},
//                   {"time": 0.3, "value": [-90, 0, 0]}]}]; see AnimatorCurve)
//      "anyStateTransitions": [],
//      "transitions": [{"from": "Idle", "to": "Swing",
//                       "conditions": [{"parameter": "cutting", "mode": "If"}]}]}]}
//
// Every name a transition, a condition or a state uses is checked when the file loads; the
// problems name the field ("layers[0].transitions[1].to").
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/reflect/Asset.h"
#include "engine/reflect/ContentError.h"
#include "engine/reflect/Value.h"

namespace engine {

class LoadContext;

enum class AnimatorParameterType { Trigger = 0, Bool = 1, Float = 2, Int = 3 };
enum class AnimatorConditionMode { If = 0, IfNot = 1, Greater = 2, Less = 3, Equals = 4, NotEqual = 5 };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  Value defaultValue;  // "default" in data: true/false or a number; none means false / 0
};

enum class AnimatorCurveProperty { LocalPosition = 0, LocalEulerAngles = 1, LocalScale = 2 };

struct AnimatorCurveKey {
  float time = 0.0f;  // seconds into the clip
  Vector3 value{0.0f};
};

// One transform property of the object (empty path) or of a descendant ("Model/Arm") over the
// clip, linear between keys and held before the first and after the last. While no playing
// state animates a property, the animator puts it back to the value it had when first animated,
// so a swing or a flinch never leaves the model bent.
struct AnimatorCurve {
  std::string path;
  AnimatorCurveProperty property = AnimatorCurveProperty::LocalEulerAngles;
  std::vector<AnimatorCurveKey> keys;  // ascending times

  Vector3 Sample(float time) const;
};

struct AnimatorClip {
  std::string name;     // empty: the state plays no clip
  float length = 0.0f;  // seconds
  bool loop = false;
  float frameRate = 30.0f;
  std::vector<AnimatorCurve> curves;
};

struct AnimatorClipEvent {
  float time = 0.0f;  // seconds into the clip
  std::string function;
  Value arg;  // none: the receiver takes no argument
};

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;
  int parameterIndex = -1;  // resolved on load
};

struct AnimatorTransition {
  std::string from;  // empty in a layer's any-state transitions
  std::string to;
  bool hasExitTime = false;
  float exitTime = 1.0f;  // normalised: 1 is the end of the clip's first pass
  float duration = 0.0f;  // kept for content; states switch at once
  // Any-state transitions only: whether the transition may restart the state it leads to.
  bool canTransitionToSelf = false;
  std::vector<AnimatorCondition> conditions;
  int fromIndex = -1;  // resolved on load
  int toIndex = -1;
};

struct AnimatorState {
  std::string name;
  AnimatorClip clip;
  float speed = 1.0f;
  std::string speedParameter;  // a Float parameter that multiplies the speed, or empty
  std::vector<AnimatorClipEvent> events;
  int speedParameterIndex = -1;     // resolved on load
  std::vector<int> eventOrder;      // event indices by time, authoring order for ties
  std::vector<int> transitionOrder;  // indices into the layer's transitions leaving this state

  bool hasClip() const { return !clip.name.empty(); }
  // Seconds of one pass: the clip's length, or one second for a state without a clip.
  double cycleLength() const { return hasClip() && clip.length > 0.0f ? clip.length : 1.0; }
};

struct AnimatorLayer {
  std::string name;
  float weight = 1.0f;
  std::string defaultState;  // empty: the first state
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyStateTransitions;
  std::vector<AnimatorTransition> transitions;
  int defaultStateIndex = 0;  // resolved on load

  int FindState(const std::string& stateName) const;
};

class AnimatorController : public Asset {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  int FindParameter(const std::string& parameterName) const;
  int FindLayer(const std::string& layerName) const;

  // Checks every name and resolves it to an index; problems go to `ctx`. Loading runs this once
  // the whole file has been read; a controller built in code runs it through Link() below.
  void Link(LoadContext& ctx);
  std::vector<ContentError> Link();
  bool linked() const { return linked_; }
  // Links a controller built in code on first use, logging what is wrong with it. False when
  // it cannot be used.
  bool EnsureLinked();

  // Load plumbing: the reflected fields ask for the check once the file has been read.
  void ScheduleLink(LoadContext& ctx);

 private:
  void LinkParameters(LoadContext& ctx);
  void LinkLayer(AnimatorLayer& layer, LoadContext& ctx);
  void LinkState(AnimatorState& state, LoadContext& ctx);
  void LinkCurves(const AnimatorState& state, LoadContext& ctx);
  void LinkTransition(AnimatorLayer& layer, AnimatorTransition& tr, bool anyState, LoadContext& ctx);
  void LinkCondition(AnimatorCondition& c, LoadContext& ctx);

  std::unordered_map<std::string, int> parameterIndex_;
  bool linkScheduled_ = false;
  bool linked_ = false;
  bool usable_ = false;
};

}  // namespace engine
