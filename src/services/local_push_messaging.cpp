/*
 * Makes up push tokens and passes them, and messages handed in by the program, to the registered
 * handlers. Start, RefreshToken and DeliverMessage post jobs to one worker, and the handlers run
 * there rather than in the caller. lock_ guards the flags, the current token and both handler
 * lists, and is released before handlers are called.
 */
#include "services/local_push_messaging.h"

#include <cstdio>
#include <random>
#include <utility>

#include "engine/log.h"

namespace services {

void LocalPushMessaging::SetTokenRegistrationOnInitEnabled(bool enabled) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    registerOnInit_ = enabled;
  }
  eng::LogInfo(std::string("push messaging: token registration on start ") + (enabled ? "on" : "off"));
}

void LocalPushMessaging::AddTokenReceived(TokenHandler handler) {
  std::lock_guard<std::mutex> hold(lock_);
  if (!handler) return;
  tokenHandlers_.push_back(handler);
  // A handler added after a token was issued would otherwise hear nothing until the next refresh.
  // It gets the current token through the worker, not inside this call.
  if (!token_.empty()) {
    const std::string token = token_;
    worker_.Post([this, handler, token] { handler(*this, host::TokenReceivedEvent{token}); });
  }
}

void LocalPushMessaging::AddMessageReceived(MessageHandler handler) {
  std::lock_guard<std::mutex> hold(lock_);
  if (handler) messageHandlers_.push_back(std::move(handler));
}

void LocalPushMessaging::Start() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (started_) return;
    // Set before the registration check, so a second Start does nothing even if registration was
    // switched on in between.
    started_ = true;
    if (!registerOnInit_) return;
  }
  worker_.Post([this] { IssueToken(); });
}

void LocalPushMessaging::RefreshToken() {
  worker_.Post([this] { IssueToken(); });
}

void LocalPushMessaging::IssueToken() {
  std::vector<TokenHandler> handlers;
  std::string token;
  {
    std::lock_guard<std::mutex> hold(lock_);
    std::random_device source;
    char text[48];
    std::snprintf(text, sizeof text, "local-push-%d-%08x%08x", ++issued_, source(), source());
    token_ = text;
    token = token_;
    // Calling from a copy lets a handler add handlers or read token() without deadlocking on
    // lock_, which is not recursive.
    handlers = tokenHandlers_;
  }
  eng::LogInfo("push messaging: token issued");
  for (const TokenHandler& handler : handlers) handler(*this, host::TokenReceivedEvent{token});
}

void LocalPushMessaging::DeliverMessage(host::MessageReceivedEvent message) {
  worker_.Post([this, message = std::move(message)] {
    std::vector<MessageHandler> handlers;
    {
      std::lock_guard<std::mutex> hold(lock_);
      handlers = messageHandlers_;
    }
    eng::LogInfo("push messaging: message " + message.messageId + " delivered");
    for (const MessageHandler& handler : handlers) handler(*this, message);
  });
}

std::string LocalPushMessaging::token() const {
  std::lock_guard<std::mutex> hold(lock_);
  return token_;
}

}  // namespace services
