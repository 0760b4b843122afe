// The events the social wrapper publishes on its event hub (facebook_wrapper.h): a login's
// outcome, a login made elsewhere, a logout. Each says whether it succeeded and carries the
// social client's result (none for the last two).
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "host/social_client.h"

namespace Script::Common::FB::FacebookEvent {

class IFacebookEvent {
 public:
  virtual ~IFacebookEvent() = default;
  virtual bool IsSuccess() const = 0;
  virtual std::shared_ptr<const host::SocialResult> Result() const = 0;
};

class LoginEvent : public IFacebookEvent {
 public:
  LoginEvent(host::LoginResult result, bool success)
      : _result(std::make_shared<host::LoginResult>(std::move(result))), _success(success) {}
  bool IsSuccess() const override { return _success; }
  std::shared_ptr<const host::SocialResult> Result() const override { return _result; }
  const host::LoginResult& LoginResult() const { return *_result; }

 private:
  std::shared_ptr<const host::LoginResult> _result;
  bool _success;
};

class LoginFBEvent : public IFacebookEvent {
 public:
  bool IsSuccess() const override { return true; }
  std::shared_ptr<const host::SocialResult> Result() const override { return nullptr; }
};

class LogoutEvent : public IFacebookEvent {
 public:
  bool IsSuccess() const override { return true; }
  std::shared_ptr<const host::SocialResult> Result() const override { return nullptr; }
};

}  // namespace Script::Common::FB::FacebookEvent

// The error that ends an event stream at an unsuccessful event: its message is the error text
// of the social client's result (empty when the event carries none).
class FacebookException : public std::runtime_error {
 public:
  explicit FacebookException(const std::shared_ptr<const host::SocialResult>& result)
      : std::runtime_error(result ? result->error : std::string()) {}
};
