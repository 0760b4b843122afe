#include <string>

#include "host/store_review.h"

namespace host {
namespace {
std::string& Address() {
  static std::string address = kDefaultStorePageAddress;
  return address;
}
}  // namespace

const std::string& StorePageAddress() { return Address(); }
void SetStorePageAddress(std::string_view address) { Address() = std::string(address); }

}  // namespace host
