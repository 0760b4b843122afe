#include "host/store_review.h"
#include "services/store_page_review.h"

namespace host {
namespace {
StoreReview* g_review = nullptr;
}

StoreReview& CurrentStoreReview() {
  static services::StorePageReview fallback;
  return g_review ? *g_review : fallback;
}

void SetCurrentStoreReview(StoreReview* review) {
  g_review = review;
}

}  // namespace host
