// A push-messaging service (host/push_messaging.h) that stays on the device: after Start it
// hands out a token (when token registration on start is switched on), can replace it, and can
// deliver a message, all on its own worker thread, as the real service does.
//
//   services::LocalPushMessaging push;
//   push.SetTokenRegistrationOnInitEnabled(true);
//   push.Start();                 // the application, once the game has started its services
//   push.RefreshToken();          // a new token for every handler
//   push.DeliverMessage({"sender", "m1", {{"title", "New levels"}}});
//   push.Flush();                 // tests: wait for the worker
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "host/push_messaging.h"
#include "services/worker_thread.h"

namespace services {

class LocalPushMessaging : public host::PushMessaging {
 public:
  LocalPushMessaging() = default;

  void SetTokenRegistrationOnInitEnabled(bool enabled) override;
  void AddTokenReceived(TokenHandler handler) override;
  void AddMessageReceived(MessageHandler handler) override;

  void Start();
  void RefreshToken();
  void DeliverMessage(host::MessageReceivedEvent message);
  void Flush() { worker_.Flush(); }
  std::string token() const;

 private:
  void IssueToken();  // on the worker

  mutable std::mutex lock_;
  bool registerOnInit_ = false;
  bool started_ = false;
  int issued_ = 0;
  std::string token_;
  std::vector<TokenHandler> tokenHandlers_;
  std::vector<MessageHandler> messageHandlers_;
  WorkerThread worker_{"push"};  // last: joined before the rest goes
};

}  // namespace services
