/*
 * Sends logins, friend queries, invitations, app requests and shares to the current social client
 * and passes the answers on. Login and logout outcomes are published on the event hub, while the
 * other answers reach the caller through action callbacks, which may be left unset. Answers are
 * bound weakly to the manager, so one that arrives after its end is dropped. Queries that return
 * lists share _listNode: each successful answer clears and refills it, so the nodes of an earlier
 * query do not outlast the next. The client has to be initialised before IsLogin can be true.
 */
#include "social/fb_manager.h"

#include <algorithm>
#include <utility>

#include "engine/log.h"
#include "host/service_settings.h"
#include "settings/save_load_manager.h"
#include "social/uri_params.h"

using Script::Common::FB::FacebookEvent::LoginEvent;
using Script::Common::FB::FacebookEvent::LoginFBEvent;
using Script::Common::FB::FacebookEvent::LogoutEvent;

// The handlers waiting for initialisation. They live in a shared object of their own, so that
// streams and the client's callback can refer to them without referring to the manager.
struct FBManager::InitEvent {
  FacebookWrapper::Multicast handlers;
};

namespace {
const char* const kFriendsPath = "/me/friends?fields=id,name,picture.width(40).height(40)&limit=100";
const char* const kInvitablePath =
    "/me/invitable_friends?fields=id,name,picture.width(40).height(40)&limit=50";
const char* const kAvatarPath = "/me/?fields=picture.width(100).height(100),name";
const char* const kAppRequestsPath = "/me/apprequests?fields=created_time,data,from";

// Calls `method` on the manager if it still exists when the client answers.
template <class Result>
std::function<void(const Result&)> Bound(const std::shared_ptr<FBManager*>& self,
                                         void (FBManager::*method)(const Result&)) {
  // _self is a shared cell holding the manager's address. The callback keeps only a weak hold on
  // it, so once the manager is destroyed the lock fails and the answer is ignored instead of
  // reaching a dead object.
  std::weak_ptr<FBManager*> weak = self;
  return [weak, method](const Result& result) {
    if (auto alive = weak.lock()) ((*alive)->*method)(result);
  };
}

// Replaces the first "{0}" only: "Login Error:{0}" with the text "denied" gives "Login
// Error:denied". A "{0}" inside the text itself is not expanded, and a pattern without one comes
// back unchanged.
std::string Format(const char* pattern, const std::string& text) {
  std::string line = pattern;
  const size_t at = line.find("{0}");
  if (at != std::string::npos) line.replace(at, 3, text);
  return line;
}
}  // namespace

FBManager::FBManager()
    : _self(std::make_shared<FBManager*>(this)),
      OnInitSuccess(std::make_shared<InitEvent>()),
      _facebookWrapper(std::make_unique<FacebookWrapper>()),
      _listNode(std::make_unique<NodeList>()) {}

FBManager::~FBManager() = default;

bool FBManager::IsInit() const {
  return host::CurrentSocialClient().IsInitialized();
}
bool FBManager::IsLogin() const {
  // IsInit is asked first, so a client that is not initialised is not asked about its login.
  return IsInit() && host::CurrentSocialClient().IsLoggedIn();
}

// Empty in three cases: the client is not initialised, nobody is logged in, or the client has no
// token to give.
std::optional<std::string> FBManager::UserId() const {
  if (!IsLogin()) return std::nullopt;
  std::optional<host::AccessToken> token = host::CurrentSocialClient().CurrentAccessToken();
  if (!token) return std::nullopt;
  return token->userId;
}

// The paging cursor is kept in the saved data, not in a field, so the next query for invitable
// friends can continue from it even with a new manager.
std::string FBManager::_nextInvitableFriends() const {
  return SaveLoadManager::LoadFBNextInvitableFriends();
}
void FBManager::_nextInvitableFriends(const std::string& cursor) {
  SaveLoadManager::SaveFBNextInvitableFriends(cursor);
}

// --- initialisation, login and logout ------------------------------------------------------

void FBManager::FirstInit() {
  host::SocialClient& client = host::CurrentSocialClient();
  // An initialised client is only activated. No handler runs on this path, so InitObservable gives
  // no item for it.
  if (client.IsInitialized()) {
    client.ActivateApp();
    return;
  }
  // The callback holds the event and not the manager: the app is activated even if the manager has
  // gone by then, and the handlers run only if the event still exists.
  std::weak_ptr<InitEvent> event = OnInitSuccess;
  client.Init([event] {
    host::CurrentSocialClient().ActivateApp();
    // The handler type is borrowed from the hub and takes an event. Initialisation has none, so
    // null is passed, and the handlers added by InitObservable ignore the argument.
    if (auto raised = event.lock()) raised->handlers.Invoke(nullptr);
  });
}

// Gives an item when initialisation completes after subscribing. An earlier one is not replayed,
// so subscribe before FirstInit or check IsInit first.
host::Observable<host::Unit> FBManager::InitObservable() {
  std::shared_ptr<InitEvent> event = OnInitSuccess;
  return host::Observable<host::Unit>::FromEvent(
      [event](host::Observer<host::Unit> observer) {
        return event->handlers.Add(
            [observer](const FacebookWrapper::EventPtr&) { observer.onNext(host::Unit{}); });
      },
      [weak = std::weak_ptr<InitEvent>(event)](size_t token) {
        if (auto alive = weak.lock()) alive->handlers.Remove(token);
      });
}

void FBManager::LogInWith(const std::vector<std::string>& permissions,
                          std::function<void(const host::LoginResult&)> callback) {
  host::CurrentSocialClient().LogInWithReadPermissions(permissions, std::move(callback));
}

void FBManager::FirstLogin() {
  if (IsLogin()) return;
  LogInWith({"public_profile", "email", "gaming_user_picture"},
            Bound<host::LoginResult>(_self, &FBManager::HandleLogin));
}

host::Observable<std::shared_ptr<const LoginEvent>> FBManager::Login() {
  // Already logged in: no request is sent and the stream is empty, so the caller should not wait
  // for a LoginEvent here.
  if (IsLogin()) return host::Observable<std::shared_ptr<const LoginEvent>>::Empty();
  LogInWith({"public_profile", "email", "gaming_user_picture"},
            Bound<host::LoginResult>(_self, &FBManager::HandleLogin));
  // The request is already under way when the caller gets this stream, so it carries the outcome
  // only if that arrives after subscribing. A cancelled login publishes nothing, and the stream
  // then stays open.
  return LoginObservable();
}

host::Observable<std::shared_ptr<const LoginEvent>> FBManager::LoginObservable() {
  return _facebookWrapper->EventStream<LoginEvent>();
}

host::Observable<host::Unit> FBManager::LoginFBObservable() {
  return _facebookWrapper->EventStream<LoginFBEvent>().Select<host::Unit>(
      [](const std::shared_ptr<const LoginFBEvent>&) { return host::Unit{}; });
}

host::Observable<host::Unit> FBManager::LogoutObservable() {
  return _facebookWrapper->EventStream<LogoutEvent>().Select<host::Unit>(
      [](const std::shared_ptr<const LogoutEvent>&) { return host::Unit{}; });
}

void FBManager::OnLoginFBObservable() {
  _facebookWrapper->OnEventStream(std::make_shared<LoginFBEvent>());
}

void FBManager::Logout() {
  // The client logs out first, so handlers of the LogoutEvent run after that call has returned.
  host::CurrentSocialClient().LogOut();
  _facebookWrapper->OnEventStream(std::make_shared<LogoutEvent>());
}

// An error is looked at before the cancelled flag. A cancelled login ends silently, a successful
// one is published and then followed by the avatar query, and a failed one is logged and published
// as unsuccessful, which ends the login streams with a FacebookException.
void FBManager::HandleLogin(const host::LoginResult& result) {
  if (result.error.empty()) {
    if (result.cancelled) return;
    _facebookWrapper->OnEventStream(std::make_shared<LoginEvent>(result, true));
    GetAvatarLink();
    return;
  }
  eng::LogInfo(Format("Login Error:{0}", eng::QuoteForLog(result.error)));
  _facebookWrapper->OnEventStream(std::make_shared<LoginEvent>(result, false));
}

// --- invitations and app requests -------------------------------------------------------------

void FBManager::SendAppRequest(const std::string& dataToSend, std::optional<std::vector<std::string>> to) {
  host::AppRequestParams params;
  params.message = "Come to play with me.";
  params.to = std::move(to);
  params.maxRecipients = 50;
  params.data = dataToSend;
  params.title = "";
  host::CurrentSocialClient().AppRequest(params,
                                         Bound<host::AppRequestResult>(_self, &FBManager::HandleSendInvite));
}

void FBManager::SendInvite(const std::string& dataToSend) {
  // No recipients are named: the field is left unset, which is different from an empty list.
  SendAppRequest(dataToSend, std::nullopt);
}
void FBManager::SendInvite(const std::string& dataToSend, const std::vector<std::string>& to) {
  SendAppRequest(dataToSend, to);
}
void FBManager::Send50InviteWithHandle(const std::string& dataToSend, const std::vector<std::string>& to) {
  SendAppRequest(dataToSend, to);
}

void FBManager::HandleSendInvite(const host::AppRequestResult& result) {
  if (result.error.empty()) {
    // Both a sent and a cancelled invitation empty the list; a failed one leaves it as it was.
    _listNode->clear();
    if (result.cancelled) {
      if (SendInviteCancelledAction) SendInviteCancelledAction();
    } else if (SendInviteSuccessAction) {
      SendInviteSuccessAction();
    }
    return;
  }
  eng::LogInfo(Format("SendInvite Error:{0}", eng::QuoteForLog(result.error)));
  if (SendInviteFailAction) SendInviteFailAction(result.error);
}

void FBManager::CheckAppLink() {
  std::weak_ptr<FBManager*> weak = _self;
  host::CurrentSocialClient().GetAppLink([weak](const host::AppLinkResult& result) {
    auto alive = weak.lock();
    if (!alive) return;
    FBManager& self = **alive;
    // An error, an empty link and an oversized link all reach the caller as "No app request.";
    // only the oversized one is logged. A link of exactly kMaxLinkBytes is still accepted.
    if (!result.error.empty() || result.url.empty() || result.url.size() > kMaxLinkBytes) {
      if (result.url.size() > kMaxLinkBytes) {
        eng::LogWarning("app link of " + std::to_string(result.url.size()) + " bytes ignored (the limit is " +
                        std::to_string(kMaxLinkBytes) + ")");
      }
      if (self.AppRequestFailAction) self.AppRequestFailAction("No app request.");
      return;
    }
    self.GetRequestInvite(result.url);
  });
}

void FBManager::GetRequestInvite(const std::string& url) {
  // Checked again because this method can be reached without CheckAppLink. Here a long link, or
  // one without "request_ids", ends quietly with no action called.
  if (url.size() > kMaxLinkBytes) return;
  const std::map<std::string, std::string> params = UriParams::GetParams(url);
  auto found = params.find("request_ids");
  if (found == params.end()) return;
  // The pieces between commas; "" still gives one piece, as a split does.
  const size_t pieces = static_cast<size_t>(std::count(found->second.begin(), found->second.end(), ',')) + 1;
  // "1,2,3" has two commas and so three pieces. The count only decides whether to ask: the
  // identifiers are not sent, and the query fetches the app requests as a whole.
  if (pieces >= 1) {
    host::CurrentSocialClient().API(kAppRequestsPath, host::HttpMethod::GET,
                                    Bound<host::GraphResult>(_self, &FBManager::HandleAppRequest));
  }
}

// On false the result's own error is usually empty, since callers test it first; they then report
// MALFORMED_RESPONSE instead. The log gets the size of the response, not its content.
bool FBManager::ParseResponse(const host::GraphResult& result, host::JsonNode& node) {
  node = host::JsonNode::Parse(result.rawResult);
  if (node.ok()) return true;
  eng::LogWarning("social client: a response of " + std::to_string(result.rawResult.size()) +
                  " bytes is not JSON, too large or too deeply nested");
  return false;
}

// Adds to what is already there, so callers clear the list first.
void FBManager::AppendAll(const host::JsonNode& array) {
  for (size_t i = 0; i < array.Count(); ++i) _listNode->push_back(array[i]);
}

void FBManager::HandleAppRequest(const host::GraphResult& result) {
  host::JsonNode root;
  if (result.error.empty() && ParseResponse(result, root)) {
    _listNode->clear();
    const host::JsonNode data = root["data"];
    // An answer whose "data" is not an array still counts as success and hands over an empty list.
    if (data.IsArray()) {
      for (size_t i = 0; i < data.Count(); ++i) {
        // Dump gives the node's JSON text, so a string begins with a quote while a number such as
        // 12 does not. Testing for an empty value first drops requests that carry no data.
        const host::JsonNode element = data[i];
        // HanldeNode: a request whose data is a non-empty text reaches the list.
        if (!element["data"].Value().empty() && element["data"].Dump().front() == '"')
          _listNode->push_back(element);
        // Every request is consumed once read.
        const std::string id = element["id"].Value();
        if (id.empty()) {
          eng::LogWarning("social client: an app request without an identifier is not deleted");
          continue;
        }
        // Sent for listed and skipped requests alike, before the caller's action sees the list.
        // The identifier becomes the request path, hence the escaping, and with no callback the
        // outcome of the deletion is not reported.
        host::CurrentSocialClient().API(UriParams::EscapeDataString(id), host::HttpMethod::DELETE, nullptr);
      }
    }
    if (AppRequestSuccessAction) AppRequestSuccessAction(*_listNode);
    return;
  }
  // An empty error at this point means the answer arrived but could not be parsed. The other query
  // handlers choose their error text the same way.
  const std::string error = result.error.empty() ? MALFORMED_RESPONSE : result.error;
  eng::LogInfo(Format("Apprequest Error:{0}", eng::QuoteForLog(error)));
  if (AppRequestFailAction) AppRequestFailAction(error);
}

// --- queries -----------------------------------------------------------------------------------

bool FBManager::CheckPermisssion(const std::string& permToCheck) const {
  // Reads the permissions on the token the client holds now and sends no request. Without a token
  // the answer is false.
  std::optional<host::AccessToken> token = host::CurrentSocialClient().CurrentAccessToken();
  if (!token) return false;
  return std::find(token->permissions.begin(), token->permissions.end(), permToCheck) !=
         token->permissions.end();
}

void FBManager::RunFriendsQuery() {
  host::CurrentSocialClient().API(kFriendsPath, host::HttpMethod::GET,
                                  Bound<host::GraphResult>(_self, &FBManager::HandleAllFriendsRequest));
}

void FBManager::GetAllFriends() {
  if (CheckPermisssion("user_friends")) {
    RunFriendsQuery();
    return;
  }
  std::weak_ptr<FBManager*> weak = _self;
  // This login has its own callback and bypasses HandleLogin, so no LoginEvent is published and no
  // avatar is fetched.
  LogInWith({"public_profile", "email", "user_friends"}, [weak](const host::LoginResult&) {
    auto alive = weak.lock();
    if (!alive) return;
    FBManager& self = **alive;
    // The token is checked again instead of the login result, because a login can succeed with
    // this permission declined. A failed or cancelled login ends up here too.
    if (self.CheckPermisssion("user_friends")) {
      self.RunFriendsQuery();
    } else if (self.GetAllFriendsFailAction) {
      self.GetAllFriendsFailAction("Dont have permission.");
    }
  });
}

void FBManager::HandleAllFriendsRequest(const host::GraphResult& result) {
  host::JsonNode root;
  if (result.error.empty() && ParseResponse(result, root)) {
    _listNode->clear();
    AppendAll(root["data"]);
    if (GetAllFriendsSuccessAction) GetAllFriendsSuccessAction(*_listNode);
    return;
  }
  const std::string error = result.error.empty() ? MALFORMED_RESPONSE : result.error;
  eng::LogInfo(Format("Apprequest Error:{0}", eng::QuoteForLog(error)));
  if (GetAllFriendsFailAction) GetAllFriendsFailAction(error);
}

void FBManager::GetInvitableFriends() {
  const std::string cursor = _nextInvitableFriends();
  std::string path = kInvitablePath;
  // An empty cursor asks for the first page. Otherwise the cursor is escaped, because it becomes
  // part of the query string.
  if (!cursor.empty()) path += "&after=" + UriParams::EscapeDataString(cursor);
  host::CurrentSocialClient().API(path, host::HttpMethod::GET,
                                  Bound<host::GraphResult>(_self, &FBManager::HandleFriendInvite));
}

void FBManager::HandleFriendInvite(const host::GraphResult& result) {
  host::JsonNode root;
  if (result.error.empty() && ParseResponse(result, root)) {
    _listNode->clear();
    AppendAll(root["data"]);
    const host::JsonNode paging = root["paging"];
    // Without a "next" link this was the last page, so the cursor is cleared and the following
    // call starts over. It is saved before the action runs, so an action that asks for more
    // friends at once gets the next page.
    _nextInvitableFriends(paging["next"].Value().empty() ? std::string()
                                                         : paging["cursors"]["after"].Value());
    if (GetInvitableFriendsSuccessAction) GetInvitableFriendsSuccessAction(*_listNode);
    return;
  }
  // A failure also drops the cursor, so the next attempt begins at the first page and does not
  // repeat one the service may have refused.
  _nextInvitableFriends("");
  if (GetInvitableFriendsFailAction)
    GetInvitableFriendsFailAction(result.error.empty() ? MALFORMED_RESPONSE : result.error);
}

void FBManager::GetAvatarLink() {
  host::CurrentSocialClient().API(kAvatarPath, host::HttpMethod::GET,
                                  Bound<host::GraphResult>(_self, &FBManager::HandleAvatarQuery));
}

void FBManager::HandleAvatarQuery(const host::GraphResult& result) {
  host::JsonNode root;
  if (result.error.empty() && ParseResponse(result, root)) {
    // Only the picture's address is passed on. The shared list is not touched, so the query that
    // follows a login leaves a friend list intact.
    if (GetAvatarLinkSuccessAction) GetAvatarLinkSuccessAction(root["picture"]["data"]["url"].Value());
    return;
  }
  const std::string error = result.error.empty() ? MALFORMED_RESPONSE : result.error;
  eng::LogInfo(Format("AvatarQuery  Error:{0}", eng::QuoteForLog(error)));
  if (GetAvatarLinkFailAction) GetAvatarLinkFailAction(error);
}

void FBManager::CheckUserLikes() {
  host::CurrentSocialClient().API("me/likes/" + host::CurrentServiceSettings().likedPageId,
                                  host::HttpMethod::GET,
                                  Bound<host::GraphResult>(_self, &FBManager::ShareCallback));
}

void FBManager::ShareCallback(const host::GraphResult& result) {
  host::JsonNode root;
  if (result.error.empty() && ParseResponse(result, root)) {
    _listNode->clear();
    const host::JsonNode data = root["data"];
    // With nothing in "data" the method ends here: the list stays cleared and no action is called.
    if (data.IsEmpty()) return;
    AppendAll(data);
    if (CheckUserLike) CheckUserLike(*_listNode);
    return;
  }
  const std::string error = result.error.empty() ? MALFORMED_RESPONSE : result.error;
  eng::LogInfo(Format("Apprequest Error:{0}", eng::QuoteForLog(error)));
  if (GetAllFriendsFailAction) GetAllFriendsFailAction(error);
}

// --- sharing -------------------------------------------------------------------------------------

void FBManager::ShareFacebook() {
  host::SocialClient& client = host::CurrentSocialClient();
  const host::ServiceSettings& settings = host::CurrentServiceSettings();
  // Set before sharing, because ShareLink takes no mode of its own and the client keeps this
  // setting.
  client.SetShareDialogMode(host::ShareDialogMode::FEED);
  client.ShareLink(settings.shareLink, settings.shareTitle, "Lets have a great adventure.",
                   settings.sharePicture, Bound<host::ShareResult>(_self, &FBManager::FeedCallback));
}

void FBManager::FeedCallback(const host::ShareResult& result) {
  // The result is passed on whole, whether shared, cancelled or failed, so the action has to tell
  // these apart itself.
  if (GetShareResult) GetShareResult(result);
}
