/*
 * Keeps listeners as names (target, component, method) plus an optional argument, and calls them
 * through pointers that Bind looks up from those names. AddListener binds at once and refuses what
 * does not fit. Reading from JSON defers the binding until the target references are resolved, and
 * leaves a listener that fails in the list, unbound. Invoke passes over the unbound ones.
 */
#include "engine/content/EventList.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace {

// Checks that the target has the component and the component has the method with the right
// arity. Returns the reason when it does not.
std::string Bind(EventListener& l) {
  SceneObject* so = l.target.get();
  if (!so) return "listener has no target object";
  const TypeInfo* type = TypeRegistry::Get().Find(l.component);
  if (!type) return "unknown component type '" + l.component + "'";
  if (!so->GetComponent(*type)) return "object '" + so->name() + "' has no " + l.component + " component";
  // An empty argument selects the method without parameters; any stored value selects the one
  // taking an argument.
  const bool withArg = !std::holds_alternative<std::monostate>(l.arg);
  const MethodInfo* m = type->FindMethod(l.method, withArg);
  if (!m) {
    return l.component + " has no method '" + l.method + "' " +
           (withArg ? "taking one argument" : "without arguments");
  }
  // Set only after all checks have passed, so a new listener that fails keeps both pointers null.
  l.bound = m;
  l.componentType = type;
  return {};
}

bool ReadArg(const Json& j, Value& out, LoadContext& ctx) {
  // The spelling of a number decides its stored type: 2 becomes an int, 2.0 a float.
  if (j.is_boolean()) out = j.get<bool>();
  else if (j.is_number_integer()) out = j.get<int>();
  else if (j.is_number_float()) out = j.get<float>();
  else if (j.is_string()) out = j.get<std::string>();
  else {
    ctx.Error("a listener argument is a true/false value, a number or a text, got " + JsonKind(j));
    return false;
  }
  return true;
}

}  // namespace

void EventList::Invoke() const {
  // Copy first: a listener may change this list (or destroy its owner) while it runs.
  const std::vector<EventListener> snapshot = listeners;
  for (const EventListener& l : snapshot) {
    SceneObject* so = l.target.get();
    // The target and its component are looked up again for each listener, since an earlier one in
    // the same run may have destroyed the object or removed the component.
    if (!so || !l.bound || !l.componentType) continue;
    Component* c = so->GetComponent(*l.componentType);
    if (!c) continue;
    l.bound->invoke(DataOf(c), l.arg);
  }
}

bool EventList::AddListener(SceneObject& target, const std::string& component, const std::string& method, Value arg) {
  EventListener l{Ref<SceneObject>(&target), component, method, std::move(arg), nullptr, nullptr};
  const std::string err = Bind(l);
  if (!err.empty()) {
    Log::Error("EventList: " + err);
    return false;
  }
  // Reached only when bound, so the listener is ready for the next Invoke and a refused one leaves
  // the list unchanged.
  listeners.push_back(std::move(l));
  return true;
}

bool Codec<EventList>::Read(EventList& list, const Json& j, LoadContext& ctx) {
  // Cleared before the JSON is checked, so a value that is not an array leaves the list empty.
  list.listeners.clear();
  if (!j.is_array()) {
    ctx.Error("an event list is a list of listeners, got " + JsonKind(j));
    return false;
  }
  // Sized once up front because the deferred bindings below keep pointers to the elements; growing
  // the list before they run would leave those pointers dangling. A malformed entry leaves a blank
  // slot at its index, so later entries keep their positions.
  list.listeners.resize(j.size());
  bool ok = true;
  for (size_t i = 0; i < j.size(); ++i) {
    FieldScope scope(ctx, i);
    const Json& e = j[i];
    if (!e.is_object() || !e.contains("target") || !e.contains("component") || !e.contains("method") ||
        !e["component"].is_string() || !e["method"].is_string()) {
      ctx.Error("a listener names its \"target\", \"component\" and \"method\"");
      ok = false;
      continue;
    }
    EventListener& l = list.listeners[i];
    l.component = e["component"].get<std::string>();
    l.method = e["method"].get<std::string>();
    if (e.contains("arg") && !ReadArg(e["arg"], l.arg, ctx)) ok = false;
    for (auto it = e.begin(); it != e.end(); ++it)
      if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "arg")
        ctx.Unknown("unknown listener key '" + it.key() + "'");
    // Bind once every object of the file exists (the target reference resolves first).
    Codec<Ref<SceneObject>>::Read(l.target, e["target"], ctx);
    EventListener* slot = &l;
    ctx.Defer([slot](LoadContext& c) {
      if (!slot->target) return;  // the reference already reported its problem
      // Read has already returned by now, so a failed binding shows up only as an error in the
      // context, not in the returned `ok`.
      const std::string err = Bind(*slot);
      if (!err.empty()) c.Error(err);
    });
  }
  return ok;
}

Json Codec<EventList>::Write(const EventList& list, SaveContext& ctx) {
  Json out = Json::array();
  for (const EventListener& l : list.listeners) {
    // Only the names are saved. The bound pointers are found again by Bind when the list is read
    // back.
    Json e{{"target", WriteObjectRef(l.target.get(), ctx)}, {"component", l.component}, {"method", l.method}};
    // An empty argument matches none of these branches, so no "arg" key is written, and Read in
    // turn leaves the argument empty when the key is absent.
    if (auto* b = std::get_if<bool>(&l.arg)) e["arg"] = *b;
    else if (auto* i = std::get_if<int>(&l.arg)) e["arg"] = *i;
    else if (auto* f = std::get_if<float>(&l.arg)) e["arg"] = *f;
    else if (auto* s = std::get_if<std::string>(&l.arg)) e["arg"] = *s;
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace engine
