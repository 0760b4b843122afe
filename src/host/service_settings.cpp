/*
 * Keeps one settings object for the whole process; references handed out earlier see whatever is
 * set later.
 */
#include "host/service_settings.h"

namespace host {
namespace {
ServiceSettings& Stored() {
  static ServiceSettings settings;
  return settings;
}
}  // namespace

const ServiceSettings& CurrentServiceSettings() {
  return Stored();
}
void SetCurrentServiceSettings(const ServiceSettings& settings) {
  Stored() = settings;
}

}  // namespace host
