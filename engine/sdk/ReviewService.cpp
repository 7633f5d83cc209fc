/*
 * Answers review requests and launches through the hub's timer, after reviewDelay. The outcome is
 * settled when the call is made and only its delivery waits. A token links the two steps: a
 * granted request adds it to granted_, and the launch removes it.
 */
#include "engine/sdk/ReviewService.h"

#include <fmt/format.h>

#include "engine/sdk/ServiceHub.h"

namespace engine {

namespace {
constexpr const char* kService = "review";
}

const char* ReviewErrorName(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError: return "NoError";
    case ReviewErrorCode::StoreNotFound: return "StoreNotFound";
    case ReviewErrorCode::ErrorRequestingFlow: return "ErrorRequestingFlow";
    case ReviewErrorCode::ErrorLaunchingFlow: return "ErrorLaunchingFlow";
    case ReviewErrorCode::InvalidRequest: return "InvalidRequest";
  }
  return "InvalidRequest";
}

void ReviewServiceStandIn::RequestReviewFlow(std::function<void(const ReviewInfo&, ReviewErrorCode)> done) {
  hub_.Record(kService, "RequestReviewFlow");
  const ReviewErrorCode error = failRequest_;
  // Cleared as it is read, so one FailNextRequest affects one request.
  failRequest_ = ReviewErrorCode::NoError;
  ReviewInfo info;
  if (error == ReviewErrorCode::NoError) {
    info.token = nextToken_++;
    granted_.insert(info.token);
  }
  hub_.After(hub_.timing().reviewDelay, [info, error, done = std::move(done)] {
    if (done) done(info, error);
  });
}

void ReviewServiceStandIn::LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewErrorCode)> done) {
  hub_.Record(kService, "LaunchReviewFlow", fmt::format("token={}", info.token));
  ReviewErrorCode error = ReviewErrorCode::NoError;
  // Erasing both checks the token and uses it up, even if the launch then fails: a second launch
  // of token 1 gets InvalidRequest. An unknown token leaves failLaunch_ set for the next valid
  // launch.
  if (!granted_.erase(info.token)) {
    error = ReviewErrorCode::InvalidRequest;
  } else if (failLaunch_ != ReviewErrorCode::NoError) {
    error = failLaunch_;
    failLaunch_ = ReviewErrorCode::NoError;
  }
  // The callback uses this object when Tick runs it, so the object must still exist then.
  hub_.After(hub_.timing().reviewDelay, [this, error, done = std::move(done)] {
    if (error == ReviewErrorCode::NoError) {
      ++shown_;
      hub_.Report(kService, "review_shown");
    }
    if (done) done(error);
  });
}

}  // namespace engine
