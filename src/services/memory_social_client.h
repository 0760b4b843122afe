// A social-network client (host/social_client.h) over an in-memory graph, for builds without
// the social network, headless runs and tests: the player, friends, invitable friends with
// paging cursors, app requests, liked pages, the app link that opened the game and the outcome
// of logins, invitations and shares.
//
//   services::SocialGraph graph;                       // a small default graph
//   graph.appLinkUrl = "https://fb.me/app?request_ids=1,2";
//   services::MemorySocialClient client(graph);
//   host::SetCurrentSocialClient(&client);
//   ... client.Pump();                                 // each frame, on the main thread
//
// Answers are queued and delivered by Pump, in the order asked, never from inside the call that
// asked. Graph queries answer JSON in the social network's shapes ("data" arrays, "paging" with
// "cursors" and "next"); ScriptResponse replaces the answer to every query whose path starts
// with a prefix (fixtures and hostile responses in tests). Every query is recorded.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/social_client.h"

namespace services {

struct SocialFriend {
  std::string id;
  std::string name;
  std::string pictureUrl;
};

struct SocialAppRequest {
  std::string id;
  std::string fromId;
  std::string fromName;
  std::string data;  // may be empty
  std::string createdTime = "2026-12-01T10:00:00+0000";
};

struct SocialGraph {
  std::string userId = "100000000000001";
  std::string userName = "Local Player";
  std::string pictureUrl = "https://graph.local/100000000000001/picture.png";
  std::vector<SocialFriend> friends;
  std::vector<SocialFriend> invitableFriends;
  std::vector<SocialAppRequest> appRequests;
  std::vector<std::string> likedPages;
  std::string appLinkUrl;                      // "" : the game was not opened from a link
  std::vector<std::string> deniedPermissions;  // asked for but never granted
  // Outcomes of the player's dialogs.
  std::string loginError;
  bool loginCancelled = false;
  std::string inviteError;
  bool inviteCancelled = false;
  bool shareCancelled = false;

  static SocialGraph Default();
};

class MemorySocialClient : public host::SocialClient {
 public:
  explicit MemorySocialClient(SocialGraph graph = SocialGraph::Default());

  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> onInitComplete) override;
  void ActivateApp() override;
  bool IsLoggedIn() const override { return token_.has_value(); }
  std::optional<host::AccessToken> CurrentAccessToken() const override { return token_; }
  void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                std::function<void(const host::LoginResult&)> callback) override;
  void LogOut() override;
  void AppRequest(const host::AppRequestParams& params,
                  std::function<void(const host::AppRequestResult&)> callback) override;
  void GetAppLink(std::function<void(const host::AppLinkResult&)> callback) override;
  void SetShareDialogMode(host::ShareDialogMode mode) override { shareMode_ = mode; }
  void ShareLink(const std::string& contentUrl, const std::string& contentTitle,
                 const std::string& contentDescription, const std::string& photoUrl,
                 std::function<void(const host::ShareResult&)> callback) override;
  void API(const std::string& query, host::HttpMethod method,
           std::function<void(const host::GraphResult&)> callback) override;

  // The main thread's step: delivers the answers queued before it began.
  void Pump();
  bool HasPendingAnswers() const { return !queue_.empty(); }

  void ScriptResponse(std::string pathPrefix, host::GraphResult result);
  void ClearScriptedResponses() { scripted_.clear(); }

  struct Query {
    std::string path;
    host::HttpMethod method;
  };
  struct Share {
    std::string url, title, description, picture;
    host::ShareDialogMode mode;
  };
  const std::vector<Query>& queries() const { return queries_; }
  const std::vector<host::AppRequestParams>& sentRequests() const { return sentRequests_; }
  const std::vector<Share>& shares() const { return shares_; }
  int activations() const { return activations_; }
  int offMainThreadCallbacks() const { return offMainThread_; }
  SocialGraph& graph() { return graph_; }

 private:
  void Queue(std::function<void()> deliver);
  host::GraphResult Answer(const std::string& query, host::HttpMethod method);

  SocialGraph graph_;
  std::thread::id mainThread_;
  bool initialized_ = false;
  std::optional<host::AccessToken> token_;
  host::ShareDialogMode shareMode_ = host::ShareDialogMode::AUTOMATIC;
  std::vector<std::function<void()>> queue_;
  std::vector<std::pair<std::string, host::GraphResult>> scripted_;
  std::vector<Query> queries_;
  std::vector<host::AppRequestParams> sentRequests_;
  std::vector<Share> shares_;
  int activations_ = 0;
  int offMainThread_ = 0;
  int nextRequestId_ = 1;
};

}  // namespace services
