// The push-messaging service: it registers the device for a token and delivers messages.
//
//   messaging.SetTokenRegistrationOnInitEnabled(true);
//   messaging.AddTokenReceived([](const host::PushMessaging&, const host::TokenReceivedEvent& e) { ... });
//
// Handlers run on a thread of the service, not on the main thread. A handler attached after a
// token was issued receives the current token at once (on the service's thread), as a later
// subscriber of the real service does.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace host {

struct TokenReceivedEvent {
  std::string token;
};

struct MessageReceivedEvent {
  std::string from;
  std::string messageId;
  std::map<std::string, std::string> data;
};

class PushMessaging {
 public:
  using TokenHandler = std::function<void(const PushMessaging& sender, const TokenReceivedEvent&)>;
  using MessageHandler = std::function<void(const PushMessaging& sender, const MessageReceivedEvent&)>;

  virtual ~PushMessaging() = default;
  virtual void SetTokenRegistrationOnInitEnabled(bool enabled) = 0;
  virtual void AddTokenReceived(TokenHandler handler) = 0;
  virtual void AddMessageReceived(MessageHandler handler) = 0;
};

PushMessaging& CurrentPushMessaging();
void SetCurrentPushMessaging(PushMessaging* messaging);

}  // namespace host
