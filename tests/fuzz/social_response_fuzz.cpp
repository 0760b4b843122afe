// The social wrapper's response handlers on any bytes: the input is the raw response of every
// graph query (its first byte picks which answer carries an error text instead). Whatever came
// back, nothing faults, each query ends in exactly one of its callbacks (the likes query may end
// in none when "data" is missing), and the nodes handed over can be read through.
#include <string>

#include "engine/log.h"
#include "engine/memory_preferences.h"
#include "engine/preferences.h"
#include "fuzz_check.h"
#include "host/json_node.h"
#include "host/social_client.h"
#include "services/memory_social_client.h"
#include "social/fb_manager.h"

namespace {

size_t ReadAll(const FBManager::NodeList& list) {
  size_t bytes = 0;
  for (const host::JsonNode& node : list) {
    bytes += node["id"].Value().size() + node["data"].Value().size() + node["name"].Value().size();
    bytes += node["picture"]["data"]["url"].Value().size() + node.Dump().size();
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::LogCapture quiet;
  eng::MemoryPreferences prefs;
  eng::SetCurrentPreferences(&prefs);
  services::MemorySocialClient client;
  host::SetCurrentSocialClient(&client);
  client.LogInWithReadPermissions({"public_profile", "user_friends"}, nullptr);
  client.Pump();

  const int failing = size > 0 ? data[0] % 8 : 7;
  const std::string raw =
      size > 0 ? std::string(reinterpret_cast<const char*>(data) + 1, size - 1) : std::string();
  const char* prefixes[] = {"/me/friends", "/me/invitable_friends", "/me/?", "me/likes/", "/me/apprequests"};
  for (int i = 0; i < 5; ++i) {
    host::GraphResult result;
    result.rawResult = raw;
    if (i == failing) result.error = raw.substr(0, 64).empty() ? "error" : raw.substr(0, 64);
    client.ScriptResponse(prefixes[i], result);
  }
  client.graph().appLinkUrl = "https://fb.me/creasely?request_ids=1,2";

  int friends = 0, invitable = 0, avatar = 0, likes = 0, likesFailed = 0, requests = 0;
  bool askingLikes = false;
  size_t read = 0;
  {
    FBManager fb;
    fb.GetAllFriendsSuccessAction = [&](const FBManager::NodeList& l) {
      friends++;
      read += ReadAll(l);
    };
    fb.GetAllFriendsFailAction = [&](const std::string&) { (askingLikes ? likesFailed : friends)++; };
    fb.GetInvitableFriendsSuccessAction = [&](const FBManager::NodeList& l) {
      invitable++;
      read += ReadAll(l);
    };
    fb.GetInvitableFriendsFailAction = [&](const std::string&) { invitable++; };
    fb.GetAvatarLinkSuccessAction = [&](const std::string& url) {
      avatar++;
      read += url.size();
    };
    fb.GetAvatarLinkFailAction = [&](const std::string&) { avatar++; };
    fb.CheckUserLike = [&](const FBManager::NodeList& l) {
      likes++;
      read += ReadAll(l);
    };
    fb.AppRequestSuccessAction = [&](const FBManager::NodeList& l) {
      requests++;
      read += ReadAll(l);
    };
    fb.AppRequestFailAction = [&](const std::string&) { requests++; };

    fb.GetAllFriends();
    for (int i = 0; i < 4; ++i) client.Pump();
    fb.GetInvitableFriends();
    fb.GetAvatarLink();
    fb.CheckAppLink();
    for (int i = 0; i < 4; ++i) client.Pump();
    // The likes query fails through the friends' fail callback.
    askingLikes = true;
    fb.CheckUserLikes();
    for (int i = 0; i < 4; ++i) client.Pump();
    FUZZ_CHECK(friends == 1 && invitable == 1 && avatar == 1 && requests == 1);
    FUZZ_CHECK(likes + likesFailed <= 1);
    // Deletes are one path segment each.
    for (const auto& q : client.queries()) {
      if (q.method == host::HttpMethod::DELETE)
        FUZZ_CHECK(q.path.find('/') == std::string::npos && !q.path.empty());
    }
  }
  (void)read;
  host::SetCurrentSocialClient(nullptr);
  eng::SetCurrentPreferences(nullptr);
  return 0;
}
