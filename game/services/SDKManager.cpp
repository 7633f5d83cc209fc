#include "services/SDKManager.h"

#include <optional>

#include "engine/reflect/Reflect.h"
#include "engine/sdk/ServiceSystem.h"

ENGINE_STATIC_RESET(SDKManager) { SDKManager::instance = nullptr; }

REFLECT_TYPE(SDKManager, Behaviour) { t.staticField("instance", &SDKManager::instance); }

void SDKManager::Awake() {
  if (instance && instance != this) {
    world().Destroy(sceneObject());
    return;
  }
  instance = this;
  engine::Application::targetFrameRate = kTargetFrameRate;
  world().DontDestroyOnLoad(sceneObject());
}

void SDKManager::CustomEvent(const std::string& eventName, const engine::AnalyticsFields& parameters) {
  Log::Info(eventName);
  engine::ServiceSystem& services = world().GetSystem<engine::ServiceSystem>();
  services.progression().CustomEvent(eventName, std::nullopt);
  services.design().Event(kDesignEventPrefix + eventName, parameters);
  services.publisher().Event(eventName, parameters);
}
