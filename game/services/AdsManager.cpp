#include "services/AdsManager.h"

#include "engine/reflect/Reflect.h"

void AdsManager::Awake() { instance = this; }

void AdsManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AdsManager::ShowInterstitial() {}

ENGINE_STATIC_RESET(AdsManager) { AdsManager::instance = nullptr; }

REFLECT_TYPE(AdsManager, Behaviour) {
  t.method("ShowInterstitial", &AdsManager::ShowInterstitial);
  t.staticField("instance", &AdsManager::instance);
}
