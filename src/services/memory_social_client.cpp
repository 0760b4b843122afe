/*
 * Plays the part of a social network from a SocialGraph held in memory. Public calls put a closure
 * on queue_, and Pump runs those closures, which is when login, invitation and share outcomes are
 * read from graph_. Graph queries differ: API works out the answer at once through Answer and
 * queues just its delivery. A successful login fills token_, which unscripted queries need.
 * Requests, shares and queries are kept in lists for later inspection.
 */
#include "services/memory_social_client.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/log.h"
#include "social/uri_params.h"

namespace services {

namespace {
using nlohmann::json;

constexpr size_t kDefaultLimit = 25;
constexpr size_t kMaxLimit = 100;

// "me/friends?fields=a&limit=5" -> path "me/friends", parameters.
std::string SplitQuery(const std::string& query, std::map<std::string, std::string>& parameters) {
  // With no '?' find gives npos and substr takes the whole string. Leading slashes go, so
  // "/me/friends" and "me/friends" reach the same branch of Answer; a trailing slash stays.
  std::string path = query.substr(0, query.find('?'));
  while (!path.empty() && path.front() == '/') path.erase(path.begin());
  const size_t mark = query.find('?');
  if (mark == std::string::npos) return path;
  size_t start = mark + 1;
  // For "me/friends?limit=5&after=c5" the passes yield "limit=5" and then "after=c5". The last
  // pass sets end to the query's size, so start becomes size + 1 and the loop stops.
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    const std::string pair = query.substr(start, end - start);
    const size_t equals = pair.find('=');
    if (equals != std::string::npos) {
      // emplace keeps the first value when a name comes twice: "limit=5&limit=9" gives 5. Values
      // are unescaped but names are not, and a part without '=' is dropped.
      parameters.emplace(pair.substr(0, equals), UriParams::UnescapeDataString(pair.substr(equals + 1)));
    }
    start = end + 1;
  }
  return path;
}

size_t Limit(const std::map<std::string, std::string>& parameters) {
  auto found = parameters.find("limit");
  if (found == parameters.end()) return kDefaultLimit;
  // strtol gives 0 for text that is no number, so "abc", "0" and "-3" fall back to 25, while "500"
  // is cut to 100. The test for values below 1 must come before the cast, since a negative long
  // would turn into a huge size_t.
  const long value = std::strtol(found->second.c_str(), nullptr, 10);
  return value < 1 ? kDefaultLimit : std::min(static_cast<size_t>(value), kMaxLimit);
}

json FriendJson(const SocialFriend& f) {
  return {{"id", f.id},
          {"name", f.name},
          {"picture", {{"data", {{"url", f.pictureUrl}, {"width", 40}, {"height", 40}}}}}};
}

host::GraphResult Ok(const json& body) {
  host::GraphResult result;
  result.rawResult = body.dump();
  return result;
}

host::GraphResult Fail(std::string error) {
  host::GraphResult result;
  result.error = std::move(error);
  // The message goes into both fields, so a caller that checks error and one that parses the JSON
  // see the same failure.
  result.rawResult = json{{"error", {{"message", result.error}}}}.dump();
  return result;
}
}  // namespace

SocialGraph SocialGraph::Default() {
  SocialGraph graph;
  graph.friends = {{"100000000000002", "Ada", "https://graph.local/100000000000002/picture.png"},
                   {"100000000000003", "Bao", "https://graph.local/100000000000003/picture.png"}};
  // Makes seven friends, "AVl1xQ" to "AVl7xQ". They fit in one page at the default limit; a query
  // with limit=5 is needed to see a second page.
  for (int i = 0; i < 7; ++i) {
    const std::string n = std::to_string(i + 1);
    graph.invitableFriends.push_back(
        {"AVl" + n + "xQ", "Friend " + n, "https://graph.local/invitable/" + n + ".png"});
  }
  return graph;
}

MemorySocialClient::MemorySocialClient(SocialGraph graph)
    : graph_(std::move(graph)), mainThread_(std::this_thread::get_id()) {}

void MemorySocialClient::Queue(std::function<void()> deliver) {
  queue_.push_back(std::move(deliver));
}

void MemorySocialClient::Pump() {
  // The main thread is whichever one constructed the client. A call from another thread is counted
  // and logged, but the answers are still delivered.
  if (std::this_thread::get_id() != mainThread_) {
    offMainThread_++;
    eng::LogError("social client: callbacks delivered off the main thread");
  }
  std::vector<std::function<void()>> due;
  // Swapping first means a callback may ask something new: its closure lands in the now empty
  // queue_ and waits for the next Pump. Looping over queue_ itself would break when push_back
  // moved its storage.
  due.swap(queue_);
  for (auto& deliver : due) deliver();
}

void MemorySocialClient::Init(std::function<void()> onInitComplete) {
  eng::LogInfo("social client: initialising");
  Queue([this, onInitComplete = std::move(onInitComplete)] {
    // Set before the callback, so code running inside it already sees IsInitialized() as true.
    // Until this Pump it stays false.
    initialized_ = true;
    if (onInitComplete) onInitComplete();
  });
}

void MemorySocialClient::ActivateApp() {
  activations_++;
  eng::LogInfo("social client: app activated");
}

void MemorySocialClient::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                                  std::function<void(const host::LoginResult&)> callback) {
  Queue([this, permissions, callback = std::move(callback)] {
    host::LoginResult result;
    if (!graph_.loginError.empty()) {
      result.error = graph_.loginError;
    } else if (graph_.loginCancelled) {
      result.cancelled = true;
    } else {
      // A repeated login starts from the token already held and adds to it. Holding "a" and asking
      // for "a" and "b" with "b" denied leaves just "a", and the login still counts as a success;
      // the caller has to look at the granted permissions.
      host::AccessToken token = token_.value_or(host::AccessToken{graph_.userId, {}});
      for (const std::string& p : permissions) {
        const bool denied = std::find(graph_.deniedPermissions.begin(), graph_.deniedPermissions.end(), p) !=
                            graph_.deniedPermissions.end();
        if (!denied &&
            std::find(token.permissions.begin(), token.permissions.end(), p) == token.permissions.end()) {
          token.permissions.push_back(p);
        }
      }
      token_ = token;
      result.accessToken = token;
      result.rawResult = json{{"user_id", token.userId}, {"granted_permissions", token.permissions}}.dump();
    }
    if (callback) callback(result);
  });
}

void MemorySocialClient::LogOut() {
  // Takes effect at once, unlike login. A login still waiting in the queue will set the token
  // again when Pump reaches it.
  token_.reset();
}

void MemorySocialClient::AppRequest(const host::AppRequestParams& params,
                                    std::function<void(const host::AppRequestResult&)> callback) {
  Queue([this, params, callback = std::move(callback)] {
    host::AppRequestResult result;
    if (!graph_.inviteError.empty()) {
      result.error = graph_.inviteError;
    } else if (graph_.inviteCancelled) {
      result.cancelled = true;
    } else {
      // Requests are recorded and numbered on success alone, so failed or cancelled invitations
      // leave no gap: the first one sent is "req1", the next "req2". Without named recipients the
      // result's list is empty.
      sentRequests_.push_back(params);
      result.requestId = "req" + std::to_string(nextRequestId_++);
      result.to = params.to.value_or(std::vector<std::string>{});
      result.rawResult = json{{"request", result.requestId}, {"to", result.to}}.dump();
    }
    if (callback) callback(result);
  });
}

void MemorySocialClient::GetAppLink(std::function<void(const host::AppLinkResult&)> callback) {
  Queue([this, callback = std::move(callback)] {
    host::AppLinkResult result;
    result.url = graph_.appLinkUrl;
    result.rawResult = json{{"url", result.url}}.dump();
    if (callback) callback(result);
  });
}

void MemorySocialClient::ShareLink(const std::string& contentUrl, const std::string& contentTitle,
                                   const std::string& contentDescription, const std::string& photoUrl,
                                   std::function<void(const host::ShareResult&)> callback) {
  // Recorded at the call with the dialog mode of that moment, before the outcome is known, so
  // shares() also holds shares that end up cancelled.
  shares_.push_back(Share{contentUrl, contentTitle, contentDescription, photoUrl, shareMode_});
  Queue([this, callback = std::move(callback)] {
    host::ShareResult result;
    if (graph_.shareCancelled) {
      result.cancelled = true;
    } else {
      result.postId = graph_.userId + "_" + std::to_string(shares_.size());
      result.rawResult = json{{"postId", result.postId}}.dump();
    }
    if (callback) callback(result);
  });
}

void MemorySocialClient::ScriptResponse(std::string pathPrefix, host::GraphResult result) {
  scripted_.emplace_back(std::move(pathPrefix), std::move(result));
}

void MemorySocialClient::API(const std::string& query, host::HttpMethod method,
                             std::function<void(const host::GraphResult&)> callback) {
  queries_.push_back(Query{query, method});
  // The answer reflects the graph and token at the time of the call. A query made after asking for
  // a login but before the Pump that completes it therefore fails for lack of a token, and a
  // DELETE removes its request before the callback runs.
  host::GraphResult result = Answer(query, method);
  Queue([result = std::move(result), callback = std::move(callback)] {
    if (callback) callback(result);
  });
}

host::GraphResult MemorySocialClient::Answer(const std::string& query, host::HttpMethod method) {
  // Scripted answers come before the token check, so they work without a login. The prefix is
  // compared with the raw query, leading slash included, and the earliest added match wins; an
  // empty prefix matches every query.
  for (const auto& [prefix, scripted] : scripted_) {
    if (query.compare(0, prefix.size(), prefix) == 0) return scripted;
  }
  if (!token_)
    return Fail("An active access token must be used to query information about the current user.");
  std::map<std::string, std::string> parameters;
  const std::string path = SplitQuery(query, parameters);

  if (method == host::HttpMethod::DELETE) {
    // For DELETE the entire path is taken as the request's id, so deleting the same id twice
    // succeeds once and then fails.
    auto found =
        std::find_if(graph_.appRequests.begin(), graph_.appRequests.end(),
                     [&](const SocialAppRequest& r) { return r.id == UriParams::UnescapeDataString(path); });
    if (found == graph_.appRequests.end()) return Fail("(#100) Unsupported delete request.");
    graph_.appRequests.erase(found);
    return Ok({{"success", true}});
  }
  if (path == "me/friends") {
    // Made an array explicitly because a default json value is null; with no friends the answer
    // must read "data":[] and not "data":null.
    json data = json::array();
    const size_t limit = Limit(parameters);
    for (size_t i = 0; i < graph_.friends.size() && i < limit; ++i)
      data.push_back(FriendJson(graph_.friends[i]));
    return Ok({{"data", data}, {"summary", {{"total_count", graph_.friends.size()}}}});
  }
  if (path == "me/invitable_friends") {
    // The cursor is the position of the page's first friend, as text.
    size_t start = 0;
    if (auto after = parameters.find("after"); after != parameters.end()) {
      const std::string& cursor = after->second;
      // A cursor is 'c' and one to nine digits, so "c", "5" and "c1234567890" are refused. The
      // length limit keeps the number at 999999999 or less, which fits an unsigned long.
      if (cursor.size() < 2 || cursor[0] != 'c' ||
          !std::all_of(cursor.begin() + 1, cursor.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
          cursor.size() > 10) {
        return Fail("(#100) Invalid cursor.");
      }
      // A position past the end is moved to the end and gives an empty page, not an error. It also
      // keeps start no greater than end below.
      start = std::min(static_cast<size_t>(std::strtoul(cursor.c_str() + 1, nullptr, 10)),
                       graph_.invitableFriends.size());
    }
    const size_t limit = Limit(parameters);
    const size_t end = std::min(start + limit, graph_.invitableFriends.size());
    json data = json::array();
    for (size_t i = start; i < end; ++i) data.push_back(FriendJson(graph_.invitableFriends[i]));
    json paging = {
        {"cursors", {{"before", "c" + std::to_string(start)}, {"after", "c" + std::to_string(end)}}}};
    // With seven friends and limit=5, the first page covers 0 to 4 and its next link carries
    // after=c5. The second covers 5 and 6, end equals 7 and no next link is written, which tells
    // the caller to stop.
    if (end < graph_.invitableFriends.size()) {
      paging["next"] = "https://graph.local/me/invitable_friends?limit=" + std::to_string(limit) +
                       "&after=c" + std::to_string(end);
    }
    return Ok({{"data", data}, {"paging", paging}});
  }
  if (path == "me" || path == "me/") {
    return Ok({{"id", graph_.userId},
               {"name", graph_.userName},
               {"picture", {{"data", {{"url", graph_.pictureUrl}}}}}});
  }
  if (path.compare(0, 9, "me/likes/") == 0) {
    // 9 is the length of "me/likes/", and the rest is the page id. A page the player has not liked
    // gives an empty data array, not an error.
    const std::string page = path.substr(9);
    json data = json::array();
    if (std::find(graph_.likedPages.begin(), graph_.likedPages.end(), page) != graph_.likedPages.end()) {
      data.push_back({{"id", page}, {"name", "Liked page"}, {"created_time", "2026-11-20T08:00:00+0000"}});
    }
    return Ok({{"data", data}});
  }
  if (path == "me/apprequests") {
    json data = json::array();
    for (const SocialAppRequest& r : graph_.appRequests) {
      data.push_back({{"id", r.id},
                      {"created_time", r.createdTime},
                      {"data", r.data},
                      {"from", {{"id", r.fromId}, {"name", r.fromName}}}});
    }
    return Ok({{"data", data}});
  }
  return Fail("(#803) Unknown path components: /" + path);
}

}  // namespace services
