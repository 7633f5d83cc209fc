/*
 * Polls SDKManager every frame and switches the strip to match, starting hidden and treating a
 * missing manager as no banner.
 */
#include "services/BannerArea.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "services/SDKManager.h"

void BannerArea::Start() { Show(false); }

void BannerArea::Update() { Show(SDKManager::instance && SDKManager::instance->IsBannerShowing()); }

void BannerArea::Show(bool on) {
  if (area && area->activeSelf() != on) area->SetActive(on);
}

REFLECT_TYPE(BannerArea, Behaviour) { t.field("area", &BannerArea::area); }
