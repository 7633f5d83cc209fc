#pragma once
// In-app review: first request a review flow (which answers with the information needed to
// launch it), then launch it with that information. Both answer later with an error code.
#include <functional>
#include <set>

namespace engine {

class ServiceHub;

enum class ReviewErrorCode { NoError = 0, StoreNotFound, ErrorRequestingFlow, ErrorLaunchingFlow, InvalidRequest };
const char* ReviewErrorName(ReviewErrorCode code);

struct ReviewInfo {
  int token = 0;  // 0: no flow was granted
  bool valid() const { return token != 0; }
};

class ReviewService {
 public:
  virtual ~ReviewService() = default;
  virtual void RequestReviewFlow(std::function<void(const ReviewInfo& info, ReviewErrorCode error)> done) = 0;
  virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewErrorCode error)> done) = 0;
};

// The local stand-in. A granted flow can be launched once; launching anything else answers
// InvalidRequest. FailNextRequest / FailNextLaunch make the next answer an error.
class ReviewServiceStandIn : public ReviewService {
 public:
  explicit ReviewServiceStandIn(ServiceHub& hub) : hub_(hub) {}

  void RequestReviewFlow(std::function<void(const ReviewInfo&, ReviewErrorCode)> done) override;
  void LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewErrorCode)> done) override;

  void FailNextRequest(ReviewErrorCode code = ReviewErrorCode::ErrorRequestingFlow) { failRequest_ = code; }
  void FailNextLaunch(ReviewErrorCode code = ReviewErrorCode::ErrorLaunchingFlow) { failLaunch_ = code; }
  int reviewsShown() const { return shown_; }

 private:
  ServiceHub& hub_;
  ReviewErrorCode failRequest_ = ReviewErrorCode::NoError;
  ReviewErrorCode failLaunch_ = ReviewErrorCode::NoError;
  std::set<int> granted_;
  int nextToken_ = 1;
  int shown_ = 0;
};

}  // namespace engine
