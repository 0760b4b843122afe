// The social-network client: initialisation, login with read permissions, app requests, the
// app link that opened the game, link sharing and graph queries.
//
//   client.LogInWithReadPermissions({"public_profile", "email"}, [](const host::LoginResult& r) { ... });
//   client.API("/me/friends?fields=id,name&limit=100", host::HttpMethod::GET,
//              [](const host::GraphResult& r) { host::JsonNode data =
//              host::JsonNode::Parse(r.rawResult)["data"]; });
//
// Every result carries an error text (empty when none), a cancelled flag and the raw response
// (JSON text). Callbacks arrive on the main thread, from the frame loop, never from inside the
// call that asked. A graph query's callback may be empty: the result is then dropped.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct SocialResult {
  std::string error;
  bool cancelled = false;
  std::string rawResult;
};

struct AccessToken {
  std::string userId;
  std::vector<std::string> permissions;
};

struct LoginResult : SocialResult {
  std::optional<AccessToken> accessToken;
};
struct AppRequestResult : SocialResult {
  std::string requestId;
  std::vector<std::string> to;
};
struct AppLinkResult : SocialResult {
  std::string url;
};
struct ShareResult : SocialResult {
  std::string postId;
};
struct GraphResult : SocialResult {};

enum class HttpMethod { GET, POST, DELETE };
enum class ShareDialogMode { AUTOMATIC, NATIVE, WEB, FEED };

struct AppRequestParams {
  std::string message;
  std::optional<std::vector<std::string>> to;  // none: the player chooses
  std::vector<std::string> filters;
  std::vector<std::string> excludeIds;
  std::optional<int> maxRecipients;
  std::string data;
  std::string title;
};

class SocialClient {
 public:
  virtual ~SocialClient() = default;

  virtual bool IsInitialized() const = 0;
  virtual void Init(std::function<void()> onInitComplete) = 0;
  virtual void ActivateApp() = 0;

  virtual bool IsLoggedIn() const = 0;
  virtual std::optional<AccessToken> CurrentAccessToken() const = 0;
  virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                        std::function<void(const LoginResult&)> callback) = 0;
  virtual void LogOut() = 0;

  virtual void AppRequest(const AppRequestParams& params,
                          std::function<void(const AppRequestResult&)> callback) = 0;
  virtual void GetAppLink(std::function<void(const AppLinkResult&)> callback) = 0;

  virtual void SetShareDialogMode(ShareDialogMode mode) = 0;
  virtual void ShareLink(const std::string& contentUrl, const std::string& contentTitle,
                         const std::string& contentDescription, const std::string& photoUrl,
                         std::function<void(const ShareResult&)> callback) = 0;

  virtual void API(const std::string& query, HttpMethod method,
                   std::function<void(const GraphResult&)> callback) = 0;
};

SocialClient& CurrentSocialClient();
void SetCurrentSocialClient(SocialClient* client);

}  // namespace host
