/*
 * Keeps the store page address as one field of the shared service settings.
 */
#include <string>

#include "host/service_settings.h"
#include "host/store_review.h"

namespace host {

const std::string& StorePageAddress() {
  return CurrentServiceSettings().storePageAddress;
}

void SetStorePageAddress(std::string_view address) {
  // The setter replaces every field, so the others travel along in this copy.
  ServiceSettings settings = CurrentServiceSettings();
  settings.storePageAddress = std::string(address);
  SetCurrentServiceSettings(settings);
}

}  // namespace host
