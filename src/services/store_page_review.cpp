/*
 * Answers review requests with a numbered ticket and carries out the launch by opening the store
 * page; both calls return their result directly.
 */
#include "services/store_page_review.h"

#include <string>

#include "host/open_url.h"

namespace services {
namespace {

class StorePageClient : public host::ReviewClient {
 public:
  explicit StorePageClient(int serial) : serial_(serial) {}

  host::ReviewRequestResult RequestReviewFlow() override {
    host::ReviewRequestResult result;
    result.text = "review flow ready (store page)";
    result.ticket = host::ReviewFlowTicket{"store-page-" + std::to_string(serial_)};
    return result;
  }

  // The ticket is not looked at, so the launch does not depend on an earlier request.
  host::ReviewLaunchResult LaunchReviewFlow(const host::ReviewFlowTicket&) override {
    host::ReviewLaunchResult result;
    result.error = !host::CurrentUrlOpener().OpenUrl(host::StorePageAddress());
    result.text = result.error ? "the store page address was refused" : "store page opened";
    return result;
  }

 private:
  int serial_;
};

}  // namespace

// Counts before use: the first client's tickets read "store-page-1".
std::unique_ptr<host::ReviewClient> StorePageReview::CreateClient() {
  return std::make_unique<StorePageClient>(++clients_);
}

}  // namespace services
