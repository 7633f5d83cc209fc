/*
 * Describes animator controllers to the reflection system and turns the names inside them into
 * indexes that playback can use directly. Reading either top-level list defers one link pass until
 * the file has been read. That pass indexes the parameters first, then each layer's states, then
 * its transitions with their conditions, since each step looks up what the earlier ones prepared.
 * Problems are reported with their field path and do not end the pass, so one load can show
 * several. The controller is usable only if the pass added no error; one that was never linked
 * gets its pass from EnsureLinked.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <climits>

#include "engine/platform/Log.h"
#include "engine/reflect/DataContext.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace {

// A constant of data that may be true/false, a number or a text (a parameter's default, an
// event's argument).
bool ReadLooseValue(const Json& j, Value& out, LoadContext& ctx) {
  if (j.is_null()) {
    out = std::monostate{};
  } else if (j.is_boolean()) {
    out = j.get<bool>();
  } else if (j.is_number_integer()) {
    // Read as 64 bits first, so a number too large for int is reported here instead of being cut
    // down by the cast below.
    const long long n = j.get<long long>();
    if (n < INT_MIN || n > INT_MAX) {
      ctx.Error("the number " + std::to_string(n) + " is out of range");
      return false;
    }
    // The way the number is written decides the type: 3 becomes an int, 3.0 a float.
    // LinkParameters relies on this when it compares a default with its parameter.
    out = static_cast<int>(n);
  } else if (j.is_number_float()) {
    out = j.get<float>();
  } else if (j.is_string()) {
    out = j.get<std::string>();
  } else {
    ctx.Error("expected true/false, a number or a text, got " + JsonKind(j));
    return false;
  }
  return true;
}

// Reverse of ReadLooseValue. An unset value becomes null, which reads back as unset; so does a
// Value holding any type not tested here.
Json WriteLooseValue(const Value& v) {
  if (auto* b = std::get_if<bool>(&v)) return *b;
  if (auto* i = std::get_if<int>(&v)) return *i;
  if (auto* f = std::get_if<float>(&v)) return *f;
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  return nullptr;
}

// Adds the field by hand, with its own read and write functions, because the JSON type is known
// only when the value is seen.
template <class T>
void LooseValueField(TypeBuilder<T>& t, const std::string& name, Value T::*member) {
  FieldInfo f;
  f.name = name;
  f.kind = "value";
  f.read = [member](void* obj, const Json& j, LoadContext& ctx) {
    return ReadLooseValue(j, SelfOf<T>(obj)->*member, ctx);
  };
  f.write = [member](const void* obj, SaveContext&) { return WriteLooseValue(SelfOf<T>(obj)->*member); };
  t.info().fields.push_back(std::move(f));
}

// The names inside a controller can only be checked once the whole file is read (the JSON
// object's keys come in any order), so reading either list asks for the check.
template <class F>
void LinkedField(TypeBuilder<AnimatorController>& t, const std::string& name, F AnimatorController::*member) {
  t.field(name, member);
  FieldInfo& f = t.info().fields.back();
  // The capture copies the reader that t.field installed before the assignment replaces it. The
  // new reader schedules the link and then calls the old one, so parsing itself is unchanged.
  f.read = [read = f.read](void* obj, const Json& j, LoadContext& ctx) {
    SelfOf<AnimatorController>(obj)->ScheduleLink(ctx);
    return read(obj, j, ctx);
  };
}

// Counts errors without warnings. Link compares the count before and after its pass: 2 and 2
// leaves the controller usable even though the context already held errors, 2 and 3 does not.
size_t ErrorCount(const LoadContext& ctx) {
  return static_cast<size_t>(
      std::count_if(ctx.problems().begin(), ctx.problems().end(), [](const ContentError& e) { return !e.warning; }));
}

// Reports against a field below the current path. The scope ends with the function, so the path is
// back to what it was for the next check.
void ErrorAt(LoadContext& ctx, const std::string& field, const std::string& reason) {
  FieldScope scope(ctx, field);
  ctx.Error(reason);
}

const char* TypeName(AnimatorParameterType t) { return EnumName(t); }

}  // namespace

REFLECT_ENUM(AnimatorParameterType, {"Trigger", 0}, {"Bool", 1}, {"Float", 2}, {"Int", 3});
REFLECT_ENUM(AnimatorConditionMode, {"If", 0}, {"IfNot", 1}, {"Greater", 2}, {"Less", 3}, {"Equals", 4},
             {"NotEqual", 5});

REFLECT_TYPE(AnimatorParameter, void) {
  t.field("name", &AnimatorParameter::name);
  t.field("type", &AnimatorParameter::type);
  LooseValueField(t, "default", &AnimatorParameter::defaultValue);
}
REFLECT_ENUM(AnimatorCurveProperty, {"localPosition", 0}, {"localEulerAngles", 1}, {"localScale", 2});
REFLECT_TYPE(AnimatorCurveKey, void) {
  t.field("time", &AnimatorCurveKey::time);
  t.field("value", &AnimatorCurveKey::value);
}
REFLECT_TYPE(AnimatorCurve, void) {
  t.field("path", &AnimatorCurve::path);
  t.field("property", &AnimatorCurve::property);
  t.field("keys", &AnimatorCurve::keys);
}
REFLECT_TYPE(AnimatorClip, void) {
  t.field("curves", &AnimatorClip::curves);
  t.field("name", &AnimatorClip::name);
  t.field("length", &AnimatorClip::length);
  t.field("loop", &AnimatorClip::loop);
  t.field("frameRate", &AnimatorClip::frameRate);
}
REFLECT_TYPE(AnimatorClipEvent, void) {
  t.field("time", &AnimatorClipEvent::time);
  t.field("function", &AnimatorClipEvent::function);
  LooseValueField(t, "arg", &AnimatorClipEvent::arg);
}
REFLECT_TYPE(AnimatorCondition, void) {
  t.field("parameter", &AnimatorCondition::parameter);
  t.field("mode", &AnimatorCondition::mode);
  t.field("threshold", &AnimatorCondition::threshold);
}
// The indexes that linking derives, such as fromIndex and toIndex, are not registered as fields.
// They have to be rebuilt by a link pass after reading, and a new derived member needs to be set
// there too.
REFLECT_TYPE(AnimatorTransition, void) {
  t.field("from", &AnimatorTransition::from);
  t.field("to", &AnimatorTransition::to);
  t.field("hasExitTime", &AnimatorTransition::hasExitTime);
  t.field("exitTime", &AnimatorTransition::exitTime);
  t.field("duration", &AnimatorTransition::duration);
  t.field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
  t.field("conditions", &AnimatorTransition::conditions);
}
REFLECT_TYPE(AnimatorState, void) {
  t.field("name", &AnimatorState::name);
  t.field("clip", &AnimatorState::clip);
  t.field("speed", &AnimatorState::speed);
  t.field("speedParameter", &AnimatorState::speedParameter);
  t.field("events", &AnimatorState::events);
}
REFLECT_TYPE(AnimatorLayer, void) {
  t.field("name", &AnimatorLayer::name);
  t.field("weight", &AnimatorLayer::weight);
  t.field("defaultState", &AnimatorLayer::defaultState);
  t.field("states", &AnimatorLayer::states);
  t.field("anyStateTransitions", &AnimatorLayer::anyStateTransitions);
  t.field("transitions", &AnimatorLayer::transitions);
}
// Both lists schedule the link because a file may contain just one of them. With neither, nothing
// is deferred and EnsureLinked does the pass.
REFLECT_TYPE(AnimatorController, Asset) {
  LinkedField(t, "parameters", &AnimatorController::parameters);
  LinkedField(t, "layers", &AnimatorController::layers);
}

// Returns the first match, or -1. LinkLayer uses this to detect duplicates: with Idle, Run, Idle,
// the state at 2 finds 0 instead of itself.
int AnimatorLayer::FindState(const std::string& stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(const std::string& parameterName) const {
  auto it = parameterIndex_.find(parameterName);
  return it == parameterIndex_.end() ? -1 : it->second;
}

int AnimatorController::FindLayer(const std::string& layerName) const {
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i].name == layerName) return static_cast<int>(i);
  return -1;
}

// The flag keeps a file with both lists from linking twice. The deferred call holds a plain
// pointer to this controller, which must still exist when the call runs.
void AnimatorController::ScheduleLink(LoadContext& ctx) {
  if (linkScheduled_) return;
  linkScheduled_ = true;
  ctx.Defer([this](LoadContext& c) {
    while (!c.fieldPath().empty()) c.PopField();  // report from the top of the file
    Link(c);
  });
}

// Links outside a load, with a context of its own, and hands the problems to the caller. Call it
// again after changing names or lists in code, as the stored indexes do not follow such changes.
std::vector<ContentError> AnimatorController::Link() {
  LoadContext ctx(nullptr, assetPath().empty() ? std::string() : assetPath() + ".json");
  ctx.SetObject(name());
  Link(ctx);
  return ctx.problems();
}

// Links at most once: after a pass, whether it came from a load or from here, this only returns
// the stored result.
bool AnimatorController::EnsureLinked() {
  if (!linked_)
    for (const ContentError& e : Link()) (e.warning ? Log::Warning(e.ToString()) : Log::Error(e.ToString()));
  return usable_;
}

void AnimatorController::Link(LoadContext& ctx) {
  const size_t errorsBefore = ErrorCount(ctx);
  // Set even if errors follow, so a broken controller logs its problems once and not on every
  // EnsureLinked call.
  linked_ = true;
  // Must come before the layers: speed parameters and conditions are looked up in the index built
  // here.
  LinkParameters(ctx);
  {
    FieldScope scope(ctx, "layers");
    for (size_t i = 0; i < layers.size(); ++i) {
      FieldScope item(ctx, i);
      LinkLayer(layers[i], ctx);
    }
  }
  usable_ = ErrorCount(ctx) == errorsBefore;
}

void AnimatorController::LinkParameters(LoadContext& ctx) {
  // Linking may run more than once, and entries from an earlier pass would point at old positions.
  parameterIndex_.clear();
  FieldScope scope(ctx, "parameters");
  for (size_t i = 0; i < parameters.size(); ++i) {
    FieldScope item(ctx, i);
    const AnimatorParameter& p = parameters[i];
    if (p.name.empty()) {
      ErrorAt(ctx, "name", "a parameter needs a name");
      continue;
    }
    // emplace keeps the existing entry, so a repeated name still resolves to its first
    // declaration.
    if (!parameterIndex_.emplace(p.name, static_cast<int>(i)).second)
      ErrorAt(ctx, "name", "parameter '" + p.name + "' is declared twice");
    const Value& d = p.defaultValue;
    // A parameter without a default is accepted for every type. A Float also takes an int, since a
    // default written as 1 arrives as one; an Int does not take 1.0.
    bool fits = std::holds_alternative<std::monostate>(d);
    switch (p.type) {
      case AnimatorParameterType::Trigger:
      case AnimatorParameterType::Bool: fits = fits || std::holds_alternative<bool>(d); break;
      case AnimatorParameterType::Float:
        fits = fits || std::holds_alternative<float>(d) || std::holds_alternative<int>(d);
        break;
      case AnimatorParameterType::Int: fits = fits || std::holds_alternative<int>(d); break;
    }
    if (!fits)
      ErrorAt(ctx, "default", std::string("'") + ValueToString(d) + "' is not a default for a " + TypeName(p.type));
  }
}

void AnimatorController::LinkLayer(AnimatorLayer& layer, LoadContext& ctx) {
  // Without states no name in the layer could be resolved, so the rest is skipped. The error
  // already makes the controller unusable.
  if (layer.states.empty()) {
    ErrorAt(ctx, "states", "layer '" + layer.name + "' needs at least one state");
    return;
  }
  {
    FieldScope scope(ctx, "states");
    for (size_t i = 0; i < layer.states.size(); ++i) {
      FieldScope item(ctx, i);
      AnimatorState& s = layer.states[i];
      if (s.name.empty())
        ErrorAt(ctx, "name", "a state needs a name");
      else if (layer.FindState(s.name) != static_cast<int>(i))
        ErrorAt(ctx, "name", "state '" + s.name + "' appears twice in layer '" + layer.name + "'");
      // Emptied for each state before the last loop of this method appends to it; otherwise a
      // second link would list every transition twice.
      s.transitionOrder.clear();
      LinkState(s, ctx);
    }
  }
  // An empty defaultState means the first state. An unknown name is an error but also falls back
  // to 0, so the index stays within the list.
  layer.defaultStateIndex = 0;
  if (!layer.defaultState.empty()) {
    layer.defaultStateIndex = layer.FindState(layer.defaultState);
    if (layer.defaultStateIndex < 0) {
      ErrorAt(ctx, "defaultState", "layer '" + layer.name + "' has no state '" + layer.defaultState + "'");
      layer.defaultStateIndex = 0;
    }
  }
  const auto linkAll = [&](const char* field, std::vector<AnimatorTransition>& list, bool anyState) {
    FieldScope scope(ctx, field);
    for (size_t i = 0; i < list.size(); ++i) {
      FieldScope item(ctx, i);
      LinkTransition(layer, list[i], anyState, ctx);
    }
  };
  linkAll("anyStateTransitions", layer.anyStateTransitions, true);
  linkAll("transitions", layer.transitions, false);
  // Groups the transitions by source state and keeps their file order: with sources Idle, Run,
  // Idle, Idle gets 0 and 2, Run gets 1. Those with an unknown source have -1 and are left out.
  for (size_t i = 0; i < layer.transitions.size(); ++i) {
    const int from = layer.transitions[i].fromIndex;
    if (from >= 0) layer.states[static_cast<size_t>(from)].transitionOrder.push_back(static_cast<int>(i));
  }
}

// Blends linearly between the two keys around `time` and holds the first or last value outside
// them. Keys must be in time order. With 10 at 0 s and 20 at 2 s, time 0.5 gives f = 0.25 and the
// value 12.5. Angles are blended as plain numbers, so 350 to 10 passes through 180.
Vector3 AnimatorCurve::Sample(float time) const {
  if (keys.empty()) return Vector3(0.0f);
  if (time <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    // Stops at the first key that is not before `time`. Two keys at the same time therefore make a
    // step: exactly then the first one's value is returned, and just after it the blend starts
    // from the second.
    if (time > keys[i].time) continue;
    const float span = keys[i].time - keys[i - 1].time;
    const float f = span > 0.0f ? (time - keys[i - 1].time) / span : 1.0f;
    return keys[i - 1].value + (keys[i].value - keys[i - 1].value) * f;
  }
  return keys.back().value;
}

// Only checks, and changes nothing in the state. Equal key times are allowed, as Sample turns them
// into a step; a falling time is reported once per curve.
void AnimatorController::LinkCurves(const AnimatorState& s, LoadContext& ctx) {
  FieldScope clip(ctx, "clip");
  FieldScope scope(ctx, "curves");
  for (size_t i = 0; i < s.clip.curves.size(); ++i) {
    FieldScope item(ctx, i);
    const AnimatorCurve& c = s.clip.curves[i];
    if (!s.hasClip()) ctx.Error("state '" + s.name + "' has no clip to carry curves");
    if (c.keys.empty()) ErrorAt(ctx, "keys", "a curve needs at least one key");
    for (size_t k = 1; k < c.keys.size(); ++k)
      if (!(c.keys[k].time >= c.keys[k - 1].time)) {
        ErrorAt(ctx, "keys", "key times must not go down (key " + std::to_string(k) + ")");
        break;
      }
  }
}

void AnimatorController::LinkState(AnimatorState& s, LoadContext& ctx) {
  // A state may do without a clip, but then a length or a loop flag is taken as a sign that the
  // clip's name was forgotten. The comparisons here are written as !(x > 0) so that NaN fails them
  // as well.
  if (s.hasClip()) {
    if (!(s.clip.length > 0.0f)) ErrorAt(ctx, "clip.length", "clip '" + s.clip.name + "' must last longer than 0 s");
    if (!(s.clip.frameRate > 0.0f)) ErrorAt(ctx, "clip.frameRate", "a clip's frame rate must be above 0");
  } else if (s.clip.length != 0.0f || s.clip.loop) {
    ErrorAt(ctx, "clip.name", "a clip needs a name");
  }
  LinkCurves(s, ctx);
  if (!(s.speed >= 0.0f)) ErrorAt(ctx, "speed", "a state's speed must be 0 or more");
  // -1 stands for no speed parameter and also replaces the result of an earlier link.
  s.speedParameterIndex = -1;
  if (!s.speedParameter.empty()) {
    s.speedParameterIndex = FindParameter(s.speedParameter);
    if (s.speedParameterIndex < 0)
      ErrorAt(ctx, "speedParameter", "no parameter '" + s.speedParameter + "'");
    else if (parameters[static_cast<size_t>(s.speedParameterIndex)].type != AnimatorParameterType::Float)
      ErrorAt(ctx, "speedParameter", "parameter '" + s.speedParameter + "' is not a Float");
  }
  FieldScope scope(ctx, "events");
  for (size_t i = 0; i < s.events.size(); ++i) {
    FieldScope item(ctx, i);
    const AnimatorClipEvent& e = s.events[i];
    if (e.function.empty()) ErrorAt(ctx, "function", "an event needs the name of the method it calls");
    if (!s.hasClip())
      ctx.Error("state '" + s.name + "' has no clip to carry events");
    else if (!(e.time >= 0.0f && e.time <= s.clip.length))
      ErrorAt(ctx, "time", "an event's time must lie within the clip (0 to " + std::to_string(s.clip.length) + " s)");
  }
  // Sorts indexes instead of the events, so the list keeps its file order. Events at 0.5, 0.1 and
  // 0.5 give 1, 0, 2: the stable sort leaves events of equal time in the order they were written.
  s.eventOrder.resize(s.events.size());
  for (size_t i = 0; i < s.events.size(); ++i) s.eventOrder[i] = static_cast<int>(i);
  std::stable_sort(s.eventOrder.begin(), s.eventOrder.end(), [&](int a, int b) {
    return s.events[static_cast<size_t>(a)].time < s.events[static_cast<size_t>(b)].time;
  });
}

void AnimatorController::LinkTransition(AnimatorLayer& layer, AnimatorTransition& tr, bool anyState,
                                        LoadContext& ctx) {
  // Stays -1 for any-state transitions, which belong to no single state.
  tr.fromIndex = -1;
  if (anyState) {
    if (!tr.from.empty()) ErrorAt(ctx, "from", "an any-state transition leaves from every state and names no 'from'");
  } else {
    tr.fromIndex = layer.FindState(tr.from);
    if (tr.fromIndex < 0) ErrorAt(ctx, "from", "layer '" + layer.name + "' has no state '" + tr.from + "'");
  }
  tr.toIndex = layer.FindState(tr.to);
  if (tr.toIndex < 0) ErrorAt(ctx, "to", "layer '" + layer.name + "' has no state '" + tr.to + "'");
  if (!(tr.exitTime >= 0.0f)) ErrorAt(ctx, "exitTime", "an exit time must be 0 or more");
  if (!(tr.duration >= 0.0f)) ErrorAt(ctx, "duration", "a duration must be 0 or more");
  // Without either of the two, nothing would say when the transition is due.
  if (!tr.hasExitTime && tr.conditions.empty())
    ErrorAt(ctx, "conditions", "a transition without an exit time needs at least one condition");
  FieldScope scope(ctx, "conditions");
  for (size_t i = 0; i < tr.conditions.size(); ++i) {
    FieldScope item(ctx, i);
    LinkCondition(tr.conditions[i], ctx);
  }
}

// Resolves the parameter and checks that the mode suits its type. An unknown name ends the check
// early, because there is no type to compare with.
void AnimatorController::LinkCondition(AnimatorCondition& c, LoadContext& ctx) {
  c.parameterIndex = FindParameter(c.parameter);
  if (c.parameterIndex < 0) {
    ErrorAt(ctx, "parameter", "no parameter '" + c.parameter + "'");
    return;
  }
  using Mode = AnimatorConditionMode;
  const AnimatorParameterType type = parameters[static_cast<size_t>(c.parameterIndex)].type;
  // Stays false for a mode that the type does not list. A Trigger can only be tested for being
  // set, and a Float has no equality test.
  bool fits = false;
  const char* expected = "";
  switch (type) {
    case AnimatorParameterType::Trigger:
      fits = c.mode == Mode::If;
      expected = "If";
      break;
    case AnimatorParameterType::Bool:
      fits = c.mode == Mode::If || c.mode == Mode::IfNot;
      expected = "If or IfNot";
      break;
    case AnimatorParameterType::Float:
      fits = c.mode == Mode::Greater || c.mode == Mode::Less;
      expected = "Greater or Less";
      break;
    case AnimatorParameterType::Int:
      fits = c.mode == Mode::Greater || c.mode == Mode::Less || c.mode == Mode::Equals || c.mode == Mode::NotEqual;
      expected = "Greater, Less, Equals or NotEqual";
      break;
  }
  if (!fits)
    ErrorAt(ctx, "mode",
            std::string("a ") + TypeName(type) + " parameter ('" + c.parameter + "') is tested with " + expected);
}

}  // namespace engine
