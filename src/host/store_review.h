// The app store's in-app review service, and the address of the game's page in the store.
//
//   std::unique_ptr<host::ReviewClient> client = host::CurrentStoreReview().CreateClient();
//   host::ReviewRequestResult request = client->RequestReviewFlow();   // answered at once
//   if (!request.error) host::ReviewLaunchResult launch = client->LaunchReviewFlow(*request.ticket);
//
// A request answers with an error indication and, without error, a ticket for one review flow;
// launching the flow with that ticket answers with an error indication. Neither says whether
// the player actually reviewed: stores never tell.
//
// The store page address is a setting (the configuration may replace the default); only http
// and https addresses are ever opened (host/open_url.h).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace host {

struct ReviewFlowTicket {
  std::string id;
};

struct ReviewRequestResult {
  bool error = false;
  std::string text;                        // what the service said, for the log
  std::optional<ReviewFlowTicket> ticket;  // set exactly when !error
};

struct ReviewLaunchResult {
  bool error = false;
  std::string text;
};

class ReviewClient {
 public:
  virtual ~ReviewClient() = default;
  virtual ReviewRequestResult RequestReviewFlow() = 0;
  virtual ReviewLaunchResult LaunchReviewFlow(const ReviewFlowTicket& ticket) = 0;
};

class StoreReview {
 public:
  virtual ~StoreReview() = default;
  virtual std::unique_ptr<ReviewClient> CreateClient() = 0;
};

// The service the game uses; the application installs the platform's one at start. When none is
// installed, the stand-in for hosts without an in-app review (desktop, web) is used: its review
// flow opens the store page address.
StoreReview& CurrentStoreReview();
void SetCurrentStoreReview(StoreReview* review);

// The store page address in use: the one of the service settings (host/service_settings.h),
// which the services configuration sets.
const std::string& StorePageAddress();
void SetStorePageAddress(std::string_view address);

}  // namespace host
