// The review service for hosts without an in-app review (desktop, web): a request always
// answers with a ticket, and launching the flow opens the store page address through the
// host's address opener (the system's opener on the desktop, a new tab on the web). The launch
// reports an error when the opener refused the address.
#pragma once

#include <memory>

#include "host/store_review.h"

namespace services {

class StorePageReview : public host::StoreReview {
 public:
  std::unique_ptr<host::ReviewClient> CreateClient() override;
  int clientsCreated() const { return clients_; }

 private:
  int clients_ = 0;
};

}  // namespace services
