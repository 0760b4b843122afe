#include "services/services_pump.h"

#include "engine/world.h"
#include "services/local_push_messaging.h"
#include "services/memory_social_client.h"

namespace services {

void ServicesPump::Start() {
  if (push_) push_->Start();
}

void ServicesPump::Update() {
  if (!social_) return;
  social_->Pump();
  if (social_->HasPendingAnswers()) world().MarkBusy();  // answers asked for in this frame
}

}  // namespace services
