#include "services/services_pump.h"

#include "services/local_push_messaging.h"
#include "services/memory_social_client.h"

namespace services {

void ServicesPump::Start() {
  if (push_) push_->Start();
}

void ServicesPump::Update() {
  if (social_) social_->Pump();
}

}  // namespace services
