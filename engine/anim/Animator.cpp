/*
 * Plays the state machines of an AnimatorController on one scene object. Setters and getters work
 * on parameter values held here, and both they and Evaluate() go through Bind(), which rebuilds
 * that data when the controller changes. Evaluate() takes the layers in order: events due on
 * entering a state, then clip time and the events it passes, then at most one transition; after
 * the last layer the curves are written to the transforms. Events call into other components
 * halfway through, and those may replay a state, swap the controller or destroy this object, so
 * each step hands back a Flow telling its caller whether to go on.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorSystem.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace {

// Clip times are summed frame by frame in floating point; an event or exit point this close to
// the clock counts as reached, so a 0.5 s event fires on the frame that reaches 0.5 s and never
// twice.
constexpr double kTimeEpsilon = 1e-5;
// A frame never raises more passes of one looping clip than this (a clip far shorter than the
// frame would otherwise flood the receivers).
constexpr long long kMaxPassesPerStep = 1000;

// Warnings are remembered per controller object: two files may share a name.
std::string KeyOf(const AnimatorController* c) { return std::to_string(reinterpret_cast<uintptr_t>(c)); }

// Both kinds live in ParameterValue::b, so Parameter() lets SetBool, GetBool, SetTrigger and
// ResetTrigger work on either.
bool IsBoolLike(AnimatorParameterType t) {
  return t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger;
}

}  // namespace

REFLECT_ENUM(AnimatorUpdateMode, {"Normal", 0}, {"UnscaledTime", 1});

// Only the authored settings are listed; parameter values and layer playback are not, as Bind()
// rebuilds them from the controller.
REFLECT_TYPE(Animator, Component) {
  t.field("controller", &Animator::controller);
  t.field("speed", &Animator::speed);
  t.field("updateMode", &Animator::updateMode);
  // Authored event lists and clip events can drive an animator by name.
  t.method("SetTrigger", &Animator::SetTrigger);
  t.method("ResetTrigger", &Animator::ResetTrigger);
}

// ---------------------------------------------------------------- lifecycle

void Animator::OnEnable() {
  // Bind() returns early when the controller has not changed, so re-enabling needs the explicit
  // ResetStates() below to go back to the default states.
  world().GetSystem<AnimatorSystem>().Add(*this);
  // Each activation starts the state machines afresh; parameter values are kept.
  if (Bind()) ResetStates();
}

void Animator::OnDisable() {
  // The system may be absent at this point, so the pointer is checked before use.
  if (auto* system = world().FindSystem<AnimatorSystem>()) system->Remove(*this);
}

// Makes the playback data match `controller` and tells whether there is a usable one. It is cheap
// when nothing changed, so callers run it first instead of relying on an earlier call. animated_
// is deliberately outlived by the switch: ApplyCurves() still needs the rest values of what the
// previous controller moved.
bool Animator::Bind() {
  if (controller == bound_) return bound_ != nullptr;
  bound_ = nullptr;
  values_.clear();
  layers_.clear();
  // Keyed by the address of curves inside the old controller, so the entries mean nothing for the
  // next one.
  curveTargets_.clear();
  lastParameter_.clear();
  lastParameterIndex_ = -1;
  if (!controller) return false;
  // The rest of the class uses the state, parameter and transition indices without range checks,
  // so only a controller that links may become bound_. After a failure bound_ stays null and the
  // next call tries again.
  if (!controller->EnsureLinked()) {
    Warn("unusable|" + KeyOf(controller),
         "Animator on '" + sceneObject().name() + "': controller '" + controller->name() + "' has errors");
    return false;
  }
  bound_ = controller;
  values_.resize(bound_->parameters.size());
  for (size_t i = 0; i < values_.size(); ++i) {
    const Value& d = bound_->parameters[i].defaultValue;
    if (auto* b = std::get_if<bool>(&d)) values_[i].b = *b;
    // A whole-number default also fills the float: a default of 2 for a Float parameter gives 2.0
    // rather than 0.
    if (auto* n = std::get_if<int>(&d)) {
      values_[i].i = *n;
      values_[i].f = static_cast<float>(*n);
    }
    if (auto* f = std::get_if<float>(&d)) values_[i].f = *f;
  }
  layers_.resize(bound_->layers.size());
  for (size_t i = 0; i < layers_.size(); ++i) layers_[i].weight = bound_->layers[i].weight;
  ResetStates();
  return true;
}

void Animator::ResetStates() {
  for (size_t i = 0; i < layers_.size(); ++i) Enter(i, bound_->layers[i].defaultStateIndex, 0.0);
}

// Raises no events itself, it only marks them due: TryTransitions() raises them at once, while
// after Play() or a reset they wait for the next StepLayer(). The epoch comes from one counter
// shared by the layers, so even re-entering the same state is seen as a change by Raise().
void Animator::Enter(size_t layer, int state, double time) {
  LayerPlayback& lp = layers_[layer];
  lp.state = state;
  lp.time = time;
  lp.entryEventsDue = true;
  lp.epoch = ++epochs_;
}

void Animator::Warn(const std::string& key, const std::string& message) {
  if (world().GetSystem<AnimatorSystem>().FirstTime(key)) Log::Warning(message);
}

// ---------------------------------------------------------------- parameters

int Animator::Parameter(const std::string& name, AnimatorParameterType type, const char* use) {
  // Resolves a name for the setters and getters: an index into values_, or -1 after a warning, in
  // which case setters do nothing and getters return false or zero.
  if (!Bind()) {
    Warn("nocontroller|" + std::to_string(instanceId()),
         "Animator on '" + sceneObject().name() + "' has no usable controller; " + use + "('" + name + "') ignored");
    return -1;
  }
  const int index = FindParameter(name);
  const auto where = [&] {
    return "Animator on '" + sceneObject().name() + "' (controller '" + bound_->name() + "'): ";
  };
  if (index < 0) {
    Warn("param|" + KeyOf(bound_) + "|" + name, where() + "no parameter '" + name + "'");
    return -1;
  }
  const AnimatorParameterType actual = bound_->parameters[static_cast<size_t>(index)].type;
  // Types must match exactly apart from the Bool and Trigger pair; SetFloat on an Int parameter is
  // refused, not converted.
  if (actual != type && !(IsBoolLike(actual) && IsBoolLike(type))) {
    Warn("paramtype|" + KeyOf(bound_) + "|" + name + "|" + use,
         where() + "parameter '" + name + "' is a " + EnumName(actual) + "; " + use + " ignored");
    return -1;
  }
  return index;
}

// Remembers the last name looked up, so repeated calls for one parameter skip the search. A miss
// is stored as -1 and searched again next time. Needs a bound controller; Bind() clears the memory
// because an index belongs to one controller.
int Animator::FindParameter(const std::string& name) {
  if (lastParameterIndex_ < 0 || name != lastParameter_) {
    lastParameterIndex_ = bound_->FindParameter(name);
    lastParameter_ = name;
  }
  return lastParameterIndex_;
}

// The flag stays up over as many frames as it takes, until a transition that tests it fires or
// ResetTrigger() lowers it.
void Animator::SetTrigger(const std::string& name) {
  const int i = Parameter(name, AnimatorParameterType::Trigger, "SetTrigger");
  if (i >= 0) values_[static_cast<size_t>(i)].b = true;
}

void Animator::ResetTrigger(const std::string& name) {
  const int i = Parameter(name, AnimatorParameterType::Trigger, "ResetTrigger");
  if (i >= 0) values_[static_cast<size_t>(i)].b = false;
}

void Animator::SetBool(const std::string& name, bool value) {
  const int i = Parameter(name, AnimatorParameterType::Bool, "SetBool");
  if (i >= 0) values_[static_cast<size_t>(i)].b = value;
}

bool Animator::GetBool(const std::string& name) {
  const int i = Parameter(name, AnimatorParameterType::Bool, "GetBool");
  return i >= 0 && values_[static_cast<size_t>(i)].b;
}

void Animator::SetFloat(const std::string& name, float value) {
  const int i = Parameter(name, AnimatorParameterType::Float, "SetFloat");
  if (i >= 0) values_[static_cast<size_t>(i)].f = value;
}

float Animator::GetFloat(const std::string& name) {
  const int i = Parameter(name, AnimatorParameterType::Float, "GetFloat");
  return i >= 0 ? values_[static_cast<size_t>(i)].f : 0.0f;
}

void Animator::SetInteger(const std::string& name, int value) {
  const int i = Parameter(name, AnimatorParameterType::Int, "SetInteger");
  if (i >= 0) values_[static_cast<size_t>(i)].i = value;
}

int Animator::GetInteger(const std::string& name) {
  const int i = Parameter(name, AnimatorParameterType::Int, "GetInteger");
  return i >= 0 ? values_[static_cast<size_t>(i)].i : 0;
}

// ---------------------------------------------------------------- states

Animator::LayerPlayback* Animator::Layer(int layer, const char* use) {
  // Gives null without a usable controller or for a layer out of range. The pointer goes into
  // layers_, so it must not be kept over a Bind() that rebuilds the list.
  if (!Bind()) return nullptr;
  if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) {
    Warn("layer|" + KeyOf(bound_) + "|" + std::to_string(layer) + "|" + use,
         "Animator on '" + sceneObject().name() + "': " + use + " asks for layer " + std::to_string(layer) +
             " of controller '" + bound_->name() + "', which has " + std::to_string(layers_.size()));
    return nullptr;
  }
  return &layers_[static_cast<size_t>(layer)];
}

int Animator::layerCount() { return Bind() ? static_cast<int>(layers_.size()) : 0; }

int Animator::GetLayerIndex(const std::string& layerName) { return Bind() ? bound_->FindLayer(layerName) : -1; }

float Animator::GetLayerWeight(int layer) {
  const LayerPlayback* lp = Layer(layer, "GetLayerWeight");
  return lp ? lp->weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (LayerPlayback* lp = Layer(layer, "SetLayerWeight")) lp->weight = weight;
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
  if (!Bind()) {
    Warn("nocontroller|" + std::to_string(instanceId()),
         "Animator on '" + sceneObject().name() + "' has no usable controller; Play('" + stateName + "') ignored");
    return;
  }
  int state = -1;
  // Layer -1 searches the layers in order and the first one with that state wins; `layer` is then
  // overwritten with its index for the code below.
  if (layer == -1) {
    for (size_t i = 0; i < layers_.size() && state < 0; ++i) {
      state = bound_->layers[i].FindState(stateName);
      if (state >= 0) layer = static_cast<int>(i);
    }
  } else if (Layer(layer, "Play")) {
    state = bound_->layers[static_cast<size_t>(layer)].FindState(stateName);
  } else {
    return;
  }
  if (state < 0) {
    Warn("state|" + KeyOf(bound_) + "|" + std::to_string(layer) + "|" + stateName,
         "Animator on '" + sceneObject().name() + "' (controller '" + bound_->name() + "'): no state '" + stateName +
             "'" + (layer >= 0 ? " in layer " + std::to_string(layer) : std::string()));
    return;
  }
  // Playing the state that is already current restarts it. The start is a fraction of the cycle:
  // 0.5 of a 2 s cycle enters at 1 s, and negative values count as 0.
  const AnimatorState& s = bound_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
  Enter(static_cast<size_t>(layer), state, std::max(0.0f, normalizedTime) * s.cycleLength());
}

// The result points into the controller's own data, not a copy; null when the layer cannot be
// resolved.
const AnimatorState* Animator::GetCurrentState(int layer) {
  const LayerPlayback* lp = Layer(layer, "GetCurrentState");
  return lp ? &bound_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(lp->state)] : nullptr;
}

std::string Animator::GetCurrentStateName(int layer) {
  const AnimatorState* s = GetCurrentState(layer);
  return s ? s->name : std::string();
}

bool Animator::IsInState(int layer, const std::string& stateName) {
  const AnimatorState* s = GetCurrentState(layer);
  return s && s->name == stateName;
}

// Not wrapped, since the layer clock keeps counting over loops: 5 s into a 2 s cycle gives 2.5,
// meaning two full passes and a half.
float Animator::GetNormalizedTime(int layer) {
  const AnimatorState* s = GetCurrentState(layer);
  return s ? static_cast<float>(layers_[static_cast<size_t>(layer)].time / s->cycleLength()) : 0.0f;
}

bool Animator::IsPlayingClip(int layer) {
  const AnimatorState* s = GetCurrentState(layer);
  if (!s || !s->hasClip()) return false;
  // A looping clip has no end; a one-shot counts until its clock comes within the epsilon of its
  // length, though the state itself stays current.
  return s->clip.loop || layers_[static_cast<size_t>(layer)].time < s->clip.length - kTimeEpsilon;
}

std::string Animator::GetCurrentClipName(int layer) {
  return IsPlayingClip(layer) ? GetCurrentState(layer)->clip.name : std::string();
}

// ---------------------------------------------------------------- evaluation

void Animator::Evaluate(float dt) {
  if (!Bind()) return;
  // Stop may mean this object no longer exists, so the return must come before any member is
  // touched, ApplyCurves() included. NextLayer ends only the one layer.
  for (size_t i = 0; i < layers_.size(); ++i)
    if (StepLayer(i, dt) == Flow::Stop) return;
  ApplyCurves();
}

namespace {

Vector3 ReadProperty(const Transform& t, AnimatorCurveProperty p) {
  switch (p) {
    case AnimatorCurveProperty::LocalPosition: return t.localPosition();
    case AnimatorCurveProperty::LocalScale: return t.localScale();
    case AnimatorCurveProperty::LocalEulerAngles: break;
  }
  return t.localEulerAngles();
}

void WriteProperty(Transform& t, AnimatorCurveProperty p, const Vector3& v) {
  switch (p) {
    case AnimatorCurveProperty::LocalPosition: t.setLocalPosition(v); return;
    case AnimatorCurveProperty::LocalScale: t.setLocalScale(v); return;
    case AnimatorCurveProperty::LocalEulerAngles: t.setLocalEulerAngles(v); return;
  }
}

}  // namespace

// Finds the animated_ slot for a curve, or -1 when its child is missing. Both answers are cached,
// so a missing child is not searched for again until the controller is rebound.
int Animator::AnimatedIndex(const AnimatorCurve& curve) {
  if (auto it = curveTargets_.find(&curve); it != curveTargets_.end()) return it->second;
  Transform* t = curve.path.empty() ? &transform() : transform().Find(curve.path);
  int index = -1;
  if (!t) {
    Warn("path|" + curve.path, "Animator on '" + sceneObject().name() + "': no child '" + curve.path + "' to animate");
  } else {
    // Curves from different states or layers that drive the same property of the same object must
    // share a slot, otherwise a second one would record an already animated value as its rest.
    for (size_t i = 0; i < animated_.size() && index < 0; ++i)
      if (animated_[i].object.get() == &t->sceneObject() && animated_[i].property == curve.property)
        index = static_cast<int>(i);
    if (index < 0) {
      AnimatedProperty a;
      a.object = Ref<SceneObject>(t->sceneObject());
      a.transform = t;
      a.property = curve.property;
      // Read before the first curve write to this property, so it holds the pose to go back to.
      a.rest = ReadProperty(*t, curve.property);
      animated_.push_back(a);
      index = static_cast<int>(animated_.size()) - 1;
    }
  }
  curveTargets_.emplace(&curve, index);
  return index;
}

// Slots for the state's curves, in the order of s.clip.curves, so ApplyCurves() can pair them by
// position. The list is rebuilt only when the layer's state differs from the one it was made for.
const std::vector<int>& Animator::CurveTargets(size_t layer, const AnimatorState& s) {
  LayerPlayback& lp = layers_[layer];
  if (lp.curvesState != lp.state) {
    lp.curveTargets.clear();
    for (const AnimatorCurve& c : s.clip.curves) lp.curveTargets.push_back(AnimatedIndex(c));
    lp.curvesState = lp.state;
  }
  return lp.curveTargets;
}

// Writes the pose for the current states. Layers go in order, and a later one replaces an earlier
// one's value on a shared property rather than mixing with it.
void Animator::ApplyCurves() {
  for (AnimatedProperty& a : animated_) a.touched = false;
  for (size_t layer = 0; layer < layers_.size(); ++layer) {
    const AnimatorState& s = bound_->layers[layer].states[static_cast<size_t>(layers_[layer].state)];
    if (!s.hasClip() || s.clip.curves.empty()) continue;
    const double length = s.clip.length;
    // The clock runs on past the clip: at 2.5 s a looping 1 s clip is sampled at 0.5 s, a one-shot
    // at its end.
    const double at = s.clip.loop ? std::fmod(layers_[layer].time, length) : std::min(layers_[layer].time, length);
    const std::vector<int>& targets = CurveTargets(layer, s);
    for (size_t k = 0; k < s.clip.curves.size(); ++k) {
      const AnimatorCurve& c = s.clip.curves[k];
      const int index = targets[k];
      if (index < 0) continue;
      AnimatedProperty& a = animated_[static_cast<size_t>(index)];
      if (!a.object) continue;
      WriteProperty(*a.transform, a.property, c.Sample(static_cast<float>(at)));
      a.touched = a.moved = true;
    }
  }
  // Properties that curves moved earlier but none drives now return to rest. Clearing `moved`
  // makes this happen once, so other code can set the property afterwards without being
  // overwritten every frame.
  for (AnimatedProperty& a : animated_) {
    if (a.touched || !a.moved || !a.object) continue;
    WriteProperty(*a.transform, a.property, a.rest);
    a.moved = false;
  }
}

Animator::Flow Animator::StepLayer(size_t layer, float dt) {
  if (layers_[layer].entryEventsDue)
    if (Flow f = RaiseEntryEvents(layer); f != Flow::Continue) return f;
  // Looked up only after the entry events, since a receiver may have changed the state; Continue
  // guarantees it did not.
  const AnimatorState& s = bound_->layers[layer].states[static_cast<size_t>(layers_[layer].state)];
  // The speeds multiply: animator 2, state 0.5 and a speed parameter of 3 give 3, so a 0.02 s
  // frame moves the clip by 0.06 s.
  double rate = static_cast<double>(speed) * s.speed;
  if (s.speedParameterIndex >= 0) rate *= values_[static_cast<size_t>(s.speedParameterIndex)].f;
  const double before = layers_[layer].time;
  // Time never runs backwards: a negative speed holds the clip where it is.
  if (dt > 0.0f && rate > 0.0)
    if (Flow f = Advance(layer, dt * rate); f != Flow::Continue) return f;
  // Checked even when time stood still, so transitions without an exit time still work on a paused
  // animator.
  return TryTransitions(layer, before, layers_[layer].time);
}

// Raises the events lying at the very point where the state was entered. Advance() counts only
// events more than the epsilon ahead of the clock, so an event at 0 of a state entered at 0 would
// otherwise be missed.
Animator::Flow Animator::RaiseEntryEvents(size_t layer) {
  LayerPlayback& lp = layers_[layer];
  // Cleared before any receiver runs: one that calls Play() sets the flag again for the new state,
  // and clearing it later would lose those events.
  lp.entryEventsDue = false;
  const AnimatorState& s = bound_->layers[layer].states[static_cast<size_t>(lp.state)];
  if (!s.hasClip()) return Flow::Continue;
  const double start = s.clip.loop ? std::fmod(lp.time, static_cast<double>(s.clip.length)) : lp.time;
  // Taken before the first event so that Raise() can tell whether a receiver re-entered the layer.
  const uint32_t epoch = lp.epoch;
  for (int index : s.eventOrder) {
    const AnimatorClipEvent& e = s.events[static_cast<size_t>(index)];
    if (std::abs(e.time - start) > kTimeEpsilon) continue;
    if (Flow f = Raise(layer, epoch, e); f != Flow::Continue) return f;
  }
  return Flow::Continue;
}

Animator::Flow Animator::Advance(size_t layer, double seconds) {
  const AnimatorState& s = bound_->layers[layer].states[static_cast<size_t>(layers_[layer].state)];
  const double before = layers_[layer].time;
  const double after = before + seconds;
  layers_[layer].time = after;  // receivers see the time the frame reached
  if (!s.hasClip() || s.events.empty()) return Flow::Continue;
  const uint32_t epoch = layers_[layer].epoch;
  // An event at clip time e is reached at e, then (looping) at L + e, 2L + e, ...; each is
  // raised on the frame whose step goes past it, in time order.
  const auto crossed = [&](double at) { return before < at - kTimeEpsilon && at - kTimeEpsilon <= after; };
  const double length = s.clip.length;
  long long firstPass = 0, lastPass = 0;
  if (s.clip.loop) {
    // One pass of margin on each side; crossed() discards what does not belong. With L = 1 and the
    // clock reaching 0.999995, the event at 0 of pass 1 is already due within the epsilon, though
    // floor() still says pass 0. On the next frame `before` is past that point, so it is not
    // raised again.
    firstPass = std::max(0LL, static_cast<long long>(std::floor(before / length)) - 1);
    lastPass = std::min(firstPass + kMaxPassesPerStep, static_cast<long long>(std::floor(after / length)) + 1);
  }
  for (long long pass = firstPass; pass <= lastPass; ++pass) {
    for (int index : s.eventOrder) {
      const AnimatorClipEvent& e = s.events[static_cast<size_t>(index)];
      if (!crossed(static_cast<double>(pass) * length + e.time)) continue;
      if (Flow f = Raise(layer, epoch, e); f != Flow::Continue) return f;
    }
  }
  return Flow::Continue;
}

// Tells whether the exit time allows leaving; conditions are checked separately. Times are
// compared as fractions of the cycle, with the epsilon scaled to match.
bool Animator::TransitionReady(const AnimatorTransition& tr, const AnimatorState& s, double before,
                               double after) const {
  if (!tr.hasExitTime) return true;
  const double length = s.cycleLength();
  const double from = before / length, to = after / length;
  const double epsilon = kTimeEpsilon / length;
  if (to < tr.exitTime - epsilon) return false;
  if (!s.hasClip() || !s.clip.loop) return true;  // the clip holds its end: the exit stays open
  // A looping clip passes its exit point once a pass (exitTime, exitTime + 1, ...); the
  // transition may leave only on the frame that passes it, so a swing always completes.
  const double point = tr.exitTime + std::floor(to - tr.exitTime + epsilon);
  return from < point - epsilon;
}

bool Animator::ConditionHolds(const AnimatorCondition& c) const {
  const ParameterValue& v = values_[static_cast<size_t>(c.parameterIndex)];
  const bool isInt = bound_->parameters[static_cast<size_t>(c.parameterIndex)].type == AnimatorParameterType::Int;
  // SetInteger() writes only `i` and SetFloat() only `f`, so the declared type decides which one
  // is current.
  const float number = isInt ? static_cast<float>(v.i) : v.f;
  switch (c.mode) {
    case AnimatorConditionMode::If: return v.b;
    case AnimatorConditionMode::IfNot: return !v.b;
    case AnimatorConditionMode::Greater: return number > c.threshold;
    case AnimatorConditionMode::Less: return number < c.threshold;
    case AnimatorConditionMode::Equals: return number == c.threshold;
    case AnimatorConditionMode::NotEqual: return number != c.threshold;
  }
  return false;
}

// Lowers each trigger the transition tests. Values are shared by the layers, so a trigger used by
// one layer is gone for the layers stepped after it.
void Animator::ConsumeTriggers(const AnimatorTransition& tr) {
  for (const AnimatorCondition& c : tr.conditions)
    if (bound_->parameters[static_cast<size_t>(c.parameterIndex)].type == AnimatorParameterType::Trigger)
      values_[static_cast<size_t>(c.parameterIndex)].b = false;
}

Animator::Flow Animator::TryTransitions(size_t layer, double before, double after) {
  const AnimatorLayer& data = bound_->layers[layer];
  const int current = layers_[layer].state;
  const AnimatorState& s = data.states[static_cast<size_t>(current)];
  const auto passes = [&](const AnimatorTransition& tr) {
    if (!TransitionReady(tr, s, before, after)) return false;
    return std::all_of(tr.conditions.begin(), tr.conditions.end(),
                       [&](const AnimatorCondition& c) { return ConditionHolds(c); });
  };
  // Transitions from any state come first, then the current state's own, in authored order;
  // at most one fires per layer and frame.
  const AnimatorTransition* chosen = nullptr;
  for (const AnimatorTransition& tr : data.anyStateTransitions) {
    // Without this, a condition that stays true would restart the state every frame.
    if (tr.toIndex == current && !tr.canTransitionToSelf) continue;
    if (passes(tr)) {
      chosen = &tr;
      break;
    }
  }
  for (size_t k = 0; !chosen && k < s.transitionOrder.size(); ++k) {
    const AnimatorTransition& tr = data.transitions[static_cast<size_t>(s.transitionOrder[k])];
    if (passes(tr)) chosen = &tr;
  }
  if (!chosen) return Flow::Continue;
  // Done before the entry events, so that a trigger raised again by a receiver survives.
  ConsumeTriggers(*chosen);
  // The new state starts at 0; time by which the old one overshot its exit point is not carried
  // over.
  Enter(layer, chosen->toIndex, 0.0);
  return RaiseEntryEvents(layer);
}

// Calls the event's method on each component of this object that has it, then reports whether the
// caller's view of the layer still holds.
Animator::Flow Animator::Raise(size_t layer, uint32_t epoch, const AnimatorClipEvent& e) {
  // Tracks whether this animator survives the calls below.
  Ref<Animator> self(this);
  const bool withArg = !std::holds_alternative<std::monostate>(e.arg);
  struct Receiver {
    Ref<Component> component;
    const MethodInfo* method;
  };
  std::vector<Receiver> receivers;
  for (const auto& c : sceneObject().components())
    if (const MethodInfo* m = c->type().FindMethod(e.function, withArg))
      receivers.push_back({Ref<Component>(c.get()), m});
  if (receivers.empty()) {
    const AnimatorState& s = bound_->layers[layer].states[static_cast<size_t>(layers_[layer].state)];
    Warn("receiver|" + KeyOf(bound_) + "|" + std::to_string(layer) + "|" + s.name + "|" + e.function,
         "Animator on '" + sceneObject().name() + "': the event of state '" + s.name + "' calls '" + e.function +
             "', but no component here has that method " + (withArg ? "taking one argument" : "without arguments"));
  }
  // Receivers are gathered first: one may add or remove components while it runs.
  for (const Receiver& r : receivers) {
    Component* c = r.component.get();
    // An earlier receiver may have removed or disabled this one.
    if (!c || !c->isActiveAndEnabled()) continue;
    r.method->invoke(DataOf(c), e.arg);
    if (!self) return Flow::Stop;  // `this` is gone: touch nothing
  }
  // Disabled, or given another controller that is not bound yet: the remaining layers must not run
  // on the old data.
  if (!isActiveAndEnabled() || controller != bound_) return Flow::Stop;
  // The layer was re-entered, for example by Play(), so the old state's remaining events are
  // dropped. epochs_ is not reset by Bind(), so a rebind made by a receiver shows up here as well.
  if (layer >= layers_.size() || layers_[layer].epoch != epoch) return Flow::NextLayer;
  return Flow::Continue;
}

}  // namespace engine
