#pragma once
// The outside services of one world, as local stand-ins. The world creates it on first use
// (world.GetSystem<ServiceSystem>()); it delivers the services' answers at the start of each
// frame, before the game's Update, so handlers can act on them within the same frame.
#include "engine/core/WorldSystem.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/Attribution.h"
#include "engine/sdk/DesignAnalytics.h"
#include "engine/sdk/LocalNotifications.h"
#include "engine/sdk/ProgressionAnalytics.h"
#include "engine/sdk/PublisherAnalytics.h"
#include "engine/sdk/ReviewService.h"
#include "engine/sdk/ServiceHub.h"
#include "engine/sdk/SocialSdk.h"

namespace engine {

class World;

class ServiceSystem : public WorldSystem {
 public:
  explicit ServiceSystem(World& world);

  int order() const override { return 100; }  // after input in the frame's first phase
  void BeginFrame() override { hub_.Tick(); }
  void OnWorldTeardown() override { hub_.DropPending(); }

  ServiceHub& hub() { return hub_; }
  AdMediationStandIn& ads() { return ads_; }
  AttributionStandIn& attribution() { return attribution_; }
  SocialSdkStandIn& social() { return social_; }
  ProgressionAnalyticsStandIn& progression() { return progression_; }
  DesignAnalyticsStandIn& design() { return design_; }
  PublisherAnalyticsStandIn& publisher() { return publisher_; }
  LocalNotificationsStandIn& notifications() { return notifications_; }
  ReviewServiceStandIn& review() { return review_; }

 private:
  // The hub first: the stand-ins hold on to it and its pending callbacks point at them.
  ServiceHub hub_;
  AdMediationStandIn ads_{hub_};
  AttributionStandIn attribution_{hub_};
  SocialSdkStandIn social_{hub_};
  ProgressionAnalyticsStandIn progression_{hub_};
  DesignAnalyticsStandIn design_{hub_};
  PublisherAnalyticsStandIn publisher_{hub_};
  LocalNotificationsStandIn notifications_{hub_};
  ReviewServiceStandIn review_{hub_};
};

}  // namespace engine
