// FBManager: the game's wrapper of the social-network client (host/social_client.h):
// initialisation, login and logout, friend lists, app requests (sent to friends, read back
// from the link that opened the game), sharing a link and the player's likes of one page.
//
//   auto fb = std::make_shared<FBManager>();
//   fb->FirstInit();                                         // the services start-up does this
//   fb->GetAllFriendsSuccessAction = [](const std::vector<host::JsonNode>& friends) { ... };
//   fb->GetAllFriends();
//   host::Subscription s = fb->Login().Subscribe(onLogin, onLoginError);
//
// Results come back on the main thread through the public callbacks (an unset one drops the
// result) and, for login and logout, through FacebookWrapper's streams. Every list callback
// receives the same list object, which the next query clears and refills: a receiver that keeps
// it must copy it. The invitable-friends cursor lives in the saved state
// ("FBNextInvitableFriends"), so paging goes on after a restart.
//
// Outside input is handled with care: a response larger than host::JsonNode::kMaxBytes, too
// deeply nested or not JSON goes to the query's fail callback ("Malformed response."); a link
// longer than kMaxLinkBytes is taken as carrying no request; the cursor and the app-request
// identifiers are percent-encoded before they go into a query path, and an app request without
// an identifier is not deleted. Shares use the configured link, title and picture
// (host/service_settings.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/event_stream.h"
#include "host/json_node.h"
#include "host/social_client.h"
#include "social/facebook_wrapper.h"

class FBManager {
 public:
  static constexpr size_t kMaxLinkBytes = 8192;
  static constexpr const char* MALFORMED_RESPONSE = "Malformed response.";

  using NodeList = std::vector<host::JsonNode>;

  std::function<void()> SendInviteSuccessAction;
  std::function<void()> SendInviteCancelledAction;
  std::function<void(const std::string& error)> SendInviteFailAction;
  std::function<void(const NodeList&)> AppRequestSuccessAction;
  std::function<void(const std::string& error)> AppRequestFailAction;
  std::function<void(const std::string& url)> GetAvatarLinkSuccessAction;
  std::function<void(const std::string& error)> GetAvatarLinkFailAction;
  std::function<void(const NodeList&)> GetAllFriendsSuccessAction;
  std::function<void(const std::string& error)> GetAllFriendsFailAction;
  std::function<void(const NodeList&)> GetInvitableFriendsSuccessAction;
  std::function<void(const std::string& error)> GetInvitableFriendsFailAction;
  std::function<void(const NodeList&)> CheckUserLike;
  std::function<void(const host::ShareResult&)> GetShareResult;

  FBManager();
  ~FBManager();
  FBManager(const FBManager&) = delete;
  FBManager& operator=(const FBManager&) = delete;

  bool IsInit() const;
  bool IsLogin() const;
  std::optional<std::string> UserId() const;

  void FirstInit();
  host::Observable<host::Unit> InitObservable();
  void FirstLogin();
  host::Observable<std::shared_ptr<const Script::Common::FB::FacebookEvent::LoginEvent>> Login();
  host::Observable<std::shared_ptr<const Script::Common::FB::FacebookEvent::LoginEvent>> LoginObservable();
  host::Observable<host::Unit> LoginFBObservable();
  host::Observable<host::Unit> LogoutObservable();
  void OnLoginFBObservable();
  void Logout();

  void SendInvite(const std::string& dataToSend);
  void SendInvite(const std::string& dataToSend, const std::vector<std::string>& to);
  void Send50InviteWithHandle(const std::string& dataToSend, const std::vector<std::string>& to);
  void CheckAppLink();

  void GetAllFriends();
  void GetInvitableFriends();
  void GetAvatarLink();
  void CheckUserLikes();
  void ShareFacebook();

  const FacebookWrapper& facebookWrapper() const { return *_facebookWrapper; }

 protected:
  void GetRequestInvite(const std::string& url);
  bool CheckPermisssion(const std::string& permToCheck) const;

 private:
  // The event raised when the client finishes initialising, and its handlers.
  struct InitEvent;

  void HandleLogin(const host::LoginResult& result);
  void HandleSendInvite(const host::AppRequestResult& result);
  void HandleAppRequest(const host::GraphResult& result);
  void HandleAllFriendsRequest(const host::GraphResult& result);
  void HandleFriendInvite(const host::GraphResult& result);
  void HandleAvatarQuery(const host::GraphResult& result);
  void ShareCallback(const host::GraphResult& result);
  void FeedCallback(const host::ShareResult& result);

  void LogInWith(const std::vector<std::string>& permissions,
                 std::function<void(const host::LoginResult&)> callback);
  void SendAppRequest(const std::string& dataToSend, std::optional<std::vector<std::string>> to);
  void RunFriendsQuery();
  // Parses a successful response; false (and `node` empty) when it is refused or malformed.
  static bool ParseResponse(const host::GraphResult& result, host::JsonNode& node);
  // Appends every element of the array to _listNode.
  void AppendAll(const host::JsonNode& array);

  std::string _nextInvitableFriends() const;
  void _nextInvitableFriends(const std::string& cursor);

  // Callbacks that the client delivers later hold this, and read as none once the manager is
  // gone.
  std::shared_ptr<FBManager*> _self;
  std::shared_ptr<InitEvent> OnInitSuccess;
  const std::unique_ptr<FacebookWrapper> _facebookWrapper;
  const std::unique_ptr<NodeList> _listNode;
};
