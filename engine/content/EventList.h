#pragma once
// An authored list of listeners (target object, component type, method, optional constant
// argument), bound when the scene loads. Invoke() calls them in order.
//
// Data: [{"target": {"ref": "forge"}, "component": "HandObjectManager",
//         "method": "UpgradeSword", "arg": 2}]
#include <string>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/ReflectFwd.h"
#include "engine/reflect/Value.h"

namespace engine {

struct EventListener {
  Ref<SceneObject> target;
  std::string component;
  std::string method;
  Value arg;  // monostate: the method takes no argument
  const MethodInfo* bound = nullptr;
  const TypeInfo* componentType = nullptr;
};

class EventList {
 public:
  std::vector<EventListener> listeners;

  void Invoke() const;
  // Adds a listener from code; false (and nothing added) when the method is not there.
  bool AddListener(SceneObject& target, const std::string& component, const std::string& method, Value arg = {});
  size_t size() const { return listeners.size(); }
  bool empty() const { return listeners.empty(); }
};

template <>
struct Codec<EventList> {
  static bool Read(EventList& list, const Json& j, LoadContext& ctx);
  static Json Write(const EventList& list, SaveContext& ctx);
  static std::string Kind() { return "EventList"; }
};

}  // namespace engine
